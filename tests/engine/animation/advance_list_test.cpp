#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/animation/advance_list.h"

namespace lurk {
namespace {

struct Item {
    int id = 0;
};

// What a pass must do, the plain way: copy the list, then advance each copied one still on it.
class PlainList {
public:
    void add(Item& item) { items_.push_back(&item); }
    void remove(Item& item) { std::erase(items_, &item); }
    template <class Advance>
    void advanceEach(Advance&& advance) {
        const std::vector<Item*> each = items_;
        for (Item* item : each) {
            if (std::find(items_.begin(), items_.end(), item) != items_.end()) advance(*item);
        }
    }

private:
    std::vector<Item*> items_;
};

// Passes in which each advance may switch items off (remove) or on (add), as a clip's event or
// value may; the ids advanced, pass by pass. The same seed makes the same choices for as long as
// both lists advance the same items.
template <class List>
std::vector<std::vector<int>> playPasses(unsigned seed) {
    constexpr int kItems = 8;
    std::vector<Item> items(kItems);
    std::vector<bool> on(kItems, false);
    List list;
    std::mt19937 random(seed);
    for (int i = 0; i < kItems; ++i) {
        items[i].id = i;
        if (random() % 3 != 0) {
            list.add(items[i]);
            on[i] = true;
        }
    }
    std::vector<std::vector<int>> advanced;
    for (int pass = 0; pass < 4; ++pass) {
        advanced.emplace_back();
        list.advanceEach([&](Item& item) {
            advanced.back().push_back(item.id);
            for (unsigned changes = random() % 3; changes > 0; --changes) {
                const unsigned which = random() % kItems;
                if (on[which]) {
                    list.remove(items[which]);
                } else {
                    list.add(items[which]);
                }
                on[which] = !on[which];
            }
        });
    }
    return advanced;
}

// Switched off before its turn, on again after it, off and on before it, on for the first time,
// itself: every mix of those in a pass advances the same ones in the same order as the plain way.
TEST(AdvanceListTest, PassesAdvanceWhatACopiedListWouldAsItemsGoAndComeDuringThem) {
    for (unsigned seed = 1; seed <= 500; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_EQ(playPasses<AdvanceList<Item>>(seed), playPasses<PlainList>(seed));
    }
}

TEST(AdvanceListTest, AnItemSwitchedOnAgainGoesToTheEndAndRemovedOnesLeaveNoGap) {
    std::vector<Item> items(4);
    AdvanceList<Item> list;
    for (int i = 0; i < 4; ++i) {
        items[i].id = i;
        list.add(items[i]);
    }
    list.remove(items[0]);
    list.remove(items[2]);
    list.add(items[0]);
    list.add(items[0]);  // twice on is still once
    std::vector<int> order;
    list.advanceEach([&](Item& item) { order.push_back(item.id); });
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(list.size(), 3u);
}

}  // namespace
}  // namespace lurk
