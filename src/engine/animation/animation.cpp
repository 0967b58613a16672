#include "engine/animation/animation.h"

#include <algorithm>

#include "engine/core/engine_side.h"
#include "platform/animation.h"
#include "platform/animator.h"

namespace lurk {

namespace {
// Copied first: a clip's end, an event or an inverse-kinematics hook may switch others off.
template <class T>
void advanceEach(const std::vector<T*>& live, double dt) {
    const std::vector<T*> each = live;
    for (T* one : each) {
        if (std::find(live.begin(), live.end(), one) != live.end()) EngineSide::advance(*one, dt);
    }
}
}  // namespace

void Animation::add(ClipPlayer& player) { players_.push_back(&player); }

void Animation::remove(ClipPlayer& player) { std::erase(players_, &player); }

void Animation::add(Animator& animator) { animators_.push_back(&animator); }

void Animation::remove(Animator& animator) { std::erase(animators_, &animator); }

void Animation::advance(double dt) {
    advanceEach(players_, dt);
    advanceEach(animators_, dt);
}

}  // namespace lurk
