#pragma once
// The players (or animators) the animation stage advances, in the order they were switched on.
// Adding, removing and each one's turn in a pass cost the same however many there are.
//
// A pass takes those listed as it begins, as if it walked a copy of the list: one added during
// it waits for the next frame, one removed before its turn is skipped, and one removed and added
// again before its turn (an earlier one's event switched it off and on) still has that turn,
// while it goes to the end of the order like any other that is switched on.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace lurk {

template <class T>
class AdvanceList {
public:
    void add(T& one) {
        if (slots_.contains(&one)) return;
        slots_[&one] = entries_.size();
        entries_.push_back(&one);
        if (auto left = vacated_.find(&one); left != vacated_.end()) {
            entries_[left->second] = &one;  // back in its old place for the rest of this pass
            --holes_;
            standIns_[&one] = left->second;
            vacated_.erase(left);
        }
    }

    void remove(T& one) {
        const auto it = slots_.find(&one);
        if (it == slots_.end()) return;
        vacate(it->second);
        size_t turn = it->second;
        slots_.erase(it);
        if (auto standIn = standIns_.find(&one); standIn != standIns_.end()) {
            turn = standIn->second;
            vacate(turn);
            standIns_.erase(standIn);
        }
        if (turn < passEnd_) vacated_[&one] = turn;  // its turn in this pass may still come
    }

    size_t size() const { return slots_.size(); }

    template <class Advance>
    void advanceEach(Advance&& advance) {
        passEnd_ = entries_.size();
        for (size_t i = 0; i < passEnd_; ++i) {
            if (T* one = entries_[i]) advance(*one);
        }
        passEnd_ = 0;
        for (const auto& [one, turn] : standIns_) vacate(turn);
        standIns_.clear();
        vacated_.clear();
        if (holes_ * 2 > entries_.size()) closeUp();
    }

private:
    void vacate(size_t slot) {
        entries_[slot] = nullptr;
        ++holes_;
    }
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
    // During a pass: the places of those removed from what it takes, and of those added back
    // into their places (their entries at the end hold them from the next pass on).
    std::unordered_map<const T*, size_t> vacated_;
    std::unordered_map<const T*, size_t> standIns_;
};

}  // namespace lurk
