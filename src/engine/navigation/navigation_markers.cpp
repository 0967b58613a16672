// The two components that shape navigation without walking it: the static-geometry marker and
// the blocker a door closes.

#include "engine/navigation/navigation_world.h"
#include "platform/navigation.h"

namespace lurk {

void NavigationStatic::describe(Describe<NavigationStatic>& d) { d.field("include", &NavigationStatic::include); }

void NavigationBlocker::describe(Describe<NavigationBlocker>& d) {
    d.field("center", &NavigationBlocker::center)
        .positiveField("size", &NavigationBlocker::size)
        .field("blocking", &NavigationBlocker::blocking);
}

NavigationBlocker::~NavigationBlocker() {
    if (world_) {
        world_->remove(*this);
    }
}

void NavigationBlocker::onEnable() {
    world_ = &navigation().world();
    world_->add(*this);
}

void NavigationBlocker::onDisable() {
    if (world_) {
        world_->remove(*this);
        world_ = nullptr;
    }
}

}  // namespace lurk
