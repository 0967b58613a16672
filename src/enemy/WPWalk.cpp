/*
 * Walks the object level towards the current way point, turning it gradually, and on arrival waits
 * out the pause before going on to the next. onFrame deals with an empty list and the end of the
 * list; patrol does one frame of walking or waiting.
 */
#include "enemy/WPWalk.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/time.h"

namespace lurk {

namespace {
constexpr float kArrived = 0.5f;
}

void WPWalk::describe(Describe<WPWalk>& d) {
    d.field("waypoint", &WPWalk::waypoint)
        .field("patrolSpeed", &WPWalk::patrolSpeed)
        .field("loop", &WPWalk::loop)
        .field("dampingLook", &WPWalk::dampingLook)
        .field("pauseDuration", &WPWalk::pauseDuration)
        .method("patrol", &WPWalk::patrol);
}

void WPWalk::onFirstFrame() { character = object().getComponent<CharacterMover>(); }

void WPWalk::onFrame() {
    if (waypoint.empty()) return;  // nowhere to walk: it stands still
    if (currentWaypoint >= static_cast<int>(waypoint.size())) {
        // Wrapping uses up a frame; without `loop` the index stays past the end and the walk is
        // over.
        if (loop) currentWaypoint = 0;
        return;
    }
    patrol();
}

void WPWalk::patrol() {
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoint.size())) return;
    const Ref<Transform>& point = waypoint[static_cast<size_t>(currentWaypoint)];
    if (!point) return;
    vec3 target = point->position();
    target.y = transform().position().y;  // on its own level: it never climbs towards a point
    const vec3 toTarget = target - transform().position();
    // Leaving here when close also keeps a zero-length vector from the normalize below.
    if (glm::length(toTarget) < kArrived) {
        if (curTime == 0.0f) curTime = time().sinceStart();
        if (time().sinceStart() - curTime >= pauseDuration) {
            curTime = 0.0f;
            currentWaypoint += 1;
        }
        return;
    }
    const float dt = time().frameTime();
    const quat facing = lookRotation(toTarget);
    // With damping 6 and a 0.02 s frame the turn covers 0.12 of what remains; the clamp keeps a
    // long frame from overshooting.
    transform().setRotation(glm::slerp(transform().rotation(), facing, std::clamp(dampingLook * dt, 0.0f, 1.0f)));
    const vec3 step = glm::normalize(toTarget) * patrolSpeed * dt;
    if (character) {
        character->move(step);
    } else {
        transform().setPosition(transform().position() + step);
    }
}

}  // namespace lurk
