#pragma once
// The components each per-frame hook is called on, kept dense: a pass visits only components
// whose type has the hook and that run, in the order they were added to the scene, so a frame's
// cost follows the components that do something in it rather than all there are.
//
// The scene tells the lists when a component starts or stops running. A component that stops is
// dropped before the next pass of each list; one that starts between passes joins before it, in
// its place by order. One that starts during a pass of its hook (another's hook switched it back
// on) joins at once and is called in that pass if its place is still ahead, as a pass over every
// component would.

#include <array>
#include <cstddef>
#include <vector>

#include "platform/component.h"

namespace lurk {

class FrameHookLists {
public:
    void enter(Component& component);  // it runs now: list it for each hook its type has
    void leave(Component& component);  // it no longer runs

    // Drops every entry of a component that no longer runs; before ended components are freed.
    void tidyAll();

    void runPhysicsTick() { run<&Component::onPhysicsTick>(lists_[0]); }
    void runFrame() { run<&Component::onFrame>(lists_[1]); }
    void runLateFrame() { run<&Component::onLateFrame>(lists_[2]); }
    void runGui() { run<&Component::onGui>(lists_[3]); }

private:
    static constexpr size_t kNoPass = static_cast<size_t>(-1);
    static constexpr size_t kAhead = 16;
    struct List {
        uint8_t bit;
        std::vector<Component*> listed;   // in the order the components were added
        std::vector<Component*> joining;  // started since the last pass, not yet in place
        bool hasLeavers = false;
        size_t cursor = kNoPass;  // during a pass, the entry being called
    };

    template <void (Component::*Hook)()>
    void run(List& list) {
        tidy(list);
        for (list.cursor = 0; list.cursor < list.listed.size(); ++list.cursor) {
            // Components lie wherever they were allocated; asking for one some turns ahead hides
            // most of the wait for its memory (a tenth to a fifth of a pass of trivial hooks).
            if (list.cursor + kAhead < list.listed.size()) __builtin_prefetch(list.listed[list.cursor + kAhead]);
            Component* c = list.listed[list.cursor];
            if (c->isRunning()) (c->*Hook)();
        }
        list.cursor = kNoPass;
    }
    static bool addedBefore(const Component* a, const Component* b) { return a->order_ < b->order_; }
    static void tidy(List& list);
    static void insertDuringPass(List& list, Component& component);

    std::array<List, 4> lists_{List{kPhysicsTickHook}, List{kFrameHook}, List{kLateFrameHook}, List{kGuiHook}};
};

}  // namespace lurk
