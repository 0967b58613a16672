/*
 * Keeps a sorted list of components for each frame hook while components start and stop. Outside a
 * pass enter only queues a newcomer, and tidy later merges the queue in; during a pass the
 * newcomer goes straight into its sorted place. The listedFor_ bits record which lists hold a
 * component, so none is entered twice.
 */
#include "engine/core/frame_hook_lists.h"

#include <algorithm>

namespace lurk {

void FrameHookLists::enter(Component& component) {
    for (List& list : lists_) {
        // Already listed (perhaps stopped and started again since the last pass): its entry is
        // in place, and a pass calls it once it runs.
        if (!(component.frameHooks_ & list.bit) || (component.listedFor_ & list.bit)) continue;
        component.listedFor_ |= list.bit;
        if (list.cursor == kNoPass) {
            list.joining.push_back(&component);
        } else {
            insertDuringPass(list, component);
        }
    }
}

void FrameHookLists::leave(Component& component) {
    for (List& list : lists_) {
        // Only marked, because erasing now could shift entries under a running pass.
        if (component.listedFor_ & list.bit) list.hasLeavers = true;
    }
}

void FrameHookLists::tidyAll() {
    for (List& list : lists_) tidy(list);
}

void FrameHookLists::tidy(List& list) {
    const auto dropIfStopped = [&list](Component* c) {
        if (c->isRunning()) return false;
        // Clearing the bit lets enter list the component again if it restarts.
        c->listedFor_ &= static_cast<uint8_t>(~list.bit);
        return true;
    };
    if (list.hasLeavers) {
        std::erase_if(list.listed, dropIfStopped);
        list.hasLeavers = false;
    }
    if (list.joining.empty()) return;
    std::erase_if(list.joining, dropIfStopped);
    std::sort(list.joining.begin(), list.joining.end(), addedBefore);
    // Marks where the two sorted runs meet after the insert.
    const auto middle = static_cast<std::ptrdiff_t>(list.listed.size());
    list.listed.insert(list.listed.end(), list.joining.begin(), list.joining.end());
    std::inplace_merge(list.listed.begin(), list.listed.begin() + middle, list.listed.end(), addedBefore);
    list.joining.clear();
}

void FrameHookLists::insertDuringPass(List& list, Component& component) {
    const auto at = std::upper_bound(list.listed.begin(), list.listed.end(), &component, addedBefore);
    const auto index = static_cast<size_t>(at - list.listed.begin());
    list.listed.insert(at, &component);
    // With the cursor at 2, an insert at 1 or 2 pushes the current component to 3, and the cursor
    // follows so it is not called twice.
    if (index <= list.cursor) ++list.cursor;  // behind the pass: its turn this frame is gone
}

}  // namespace lurk
