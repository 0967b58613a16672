#pragma once
// The players (or animators) the animation stage advances, in the order they were switched on.
// Adding, removing and each one's turn in a pass cost the same however many there are.
//
// A pass takes those listed as it begins: one added during it waits for the next frame, one
// removed before its turn is skipped, and one removed and added again before its turn (an
// earlier one's event switched it off and on) still has that turn, then goes to the end of the
// order like any other that is switched on again.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace lurk {

template <class T>
class AdvanceList {
public:
    void add(T& one) {
        if (slots_.contains(&one)) return;
        if (auto left = vacated_.find(&one); left != vacated_.end()) {
            entries_[left->second] = &one;
            slots_[&one] = left->second;
            --holes_;
            vacated_.erase(left);
            returned_.push_back(&one);
            return;
        }
        slots_[&one] = entries_.size();
        entries_.push_back(&one);
    }

    void remove(T& one) {
        const auto it = slots_.find(&one);
        if (it == slots_.end()) return;
        entries_[it->second] = nullptr;
        ++holes_;
        if (passEnd_ > it->second) vacated_[&one] = it->second;  // its turn may still come
        slots_.erase(it);
    }

    size_t size() const { return slots_.size(); }

    template <class Advance>
    void advanceEach(Advance&& advance) {
        passEnd_ = entries_.size();
        for (size_t i = 0; i < passEnd_; ++i) {
            if (T* one = entries_[i]) advance(*one);
        }
        const size_t passed = passEnd_;
        passEnd_ = 0;
        vacated_.clear();
        for (T* one : returned_) {
            if (auto it = slots_.find(one); it != slots_.end() && it->second < passed) {
                entries_[it->second] = nullptr;
                ++holes_;
                it->second = entries_.size();
                entries_.push_back(one);
            }
        }
        returned_.clear();
        if (holes_ * 2 > entries_.size()) closeUp();
    }

private:
    void closeUp() {
        size_t kept = 0;
        for (T* one : entries_) {
            if (!one) continue;
            slots_[one] = kept;
            entries_[kept++] = one;
        }
        entries_.resize(kept);
        holes_ = 0;
    }

    std::vector<T*> entries_;  // null where one was removed, until the list is closed up
    std::unordered_map<const T*, size_t> slots_;
    size_t holes_ = 0;
    size_t passEnd_ = 0;  // during a pass, the entries it takes; 0 between passes
    std::unordered_map<const T*, size_t> vacated_;  // removed during this pass, ahead of its end
    std::vector<T*> returned_;                      // added back into their place during this pass
};

}  // namespace lurk
