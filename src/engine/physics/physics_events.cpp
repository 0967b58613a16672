// Trigger overlaps and contacts, read from the manifolds of Bullet's last step, diffed with those
// of the step before, and delivered to the components of both objects.

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "platform/scene_object.h"

namespace lurk {

namespace {
// A solid pair starts touching within this gap and stays touching while Bullet keeps any
// contact point for it (up to its breaking distance), so a resting body does not flicker.
constexpr float kStartsTouching = 0.005f;

enum class TriggerEvent { Enter, Stay, Exit };

void deliverTrigger(TriggerEvent event, const ColliderPair& pair) {
    auto call = [event](Component& c, Collider& other) {
        switch (event) {
            case TriggerEvent::Enter: c.onTriggerEnter(other); break;
            case TriggerEvent::Stay: c.onTriggerStay(other); break;
            case TriggerEvent::Exit: c.onTriggerExit(other); break;
        }
    };
    forEachRunningOn(pair.a->object(), [&](Component& c) { call(c, *pair.b); });
    forEachRunningOn(pair.b->object(), [&](Component& c) { call(c, *pair.a); });
}
}  // namespace

bool PhysicsWorld::isTouching(const ColliderPair& pair) const {
    return std::binary_search(touching_.begin(), touching_.end(), pair);
}

void PhysicsWorld::collectPairs() {
    foundOverlaps_.clear();
    foundTouching_.clear();
    newContacts_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* objectA = m->getBody0();
        const btCollisionObject* objectB = m->getBody1();
        // Bullet keeps contact points from step to step and drops them when they drift apart,
        // not when the shapes stop overlapping: a point from where a mover came in keeps saying
        // "overlapping" after it has left. A trigger's overlap is read from this step's points
        // only, so its manifold starts empty each step (no response is lost: triggers have none).
        const bool triggerPair = !objectA->hasContactResponse() || !objectB->hasContactResponse();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            Collider::Handle* ha = handleOf(objectA, p.m_index0);
            Collider::Handle* hb = handleOf(objectB, p.m_index1);
            // A body's own trigger or mesh sits on it and says nothing.
            if (!ha || !hb || ha == hb || (ha->owner && ha->owner == hb->owner)) continue;
            const ColliderPair pair = ColliderPair::of(*ha, *hb);
            if (ha->trigger || hb->trigger) {
                if (p.getDistance() <= 0.0f) foundOverlaps_.push_back({pair, false});
                continue;
            }
            // Solid pairs in the world always have a simulated body on one side (see the roles).
            const bool was = isTouching(pair);
            if (!was && p.getDistance() > kStartsTouching) continue;
            foundTouching_.push_back(pair);
            if (was) continue;
            const bool swapped = pair.a != &ha->collider;
            const btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            // Bullet's normal points from B to A.
            const vec3 towardsA = toGlm(swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
            const vec3 relative = velocityAt(*pair.b, point, true) - velocityAt(*pair.a, point, true);
            newContacts_.push_back({pair, p.getDistance(), toGlm(point), towardsA, relative});
        }
        if (triggerPair) m->clearManifold();
    }
    auto byPair = [](const auto& x, const auto& y) { return x.pair < y.pair; };
    std::sort(foundOverlaps_.begin(), foundOverlaps_.end(), byPair);
    foundOverlaps_.erase(std::unique(foundOverlaps_.begin(), foundOverlaps_.end(),
                                     [](const Overlap& x, const Overlap& y) { return x.pair == y.pair; }),
                         foundOverlaps_.end());
    std::sort(foundTouching_.begin(), foundTouching_.end());
    foundTouching_.erase(std::unique(foundTouching_.begin(), foundTouching_.end()), foundTouching_.end());
    // The deepest point of each new pair.
    std::sort(newContacts_.begin(), newContacts_.end(), [](const PendingContact& x, const PendingContact& y) {
        return x.pair == y.pair ? x.distance < y.distance : x.pair < y.pair;
    });
    newContacts_.erase(std::unique(newContacts_.begin(), newContacts_.end(),
                                   [](const PendingContact& x, const PendingContact& y) { return x.pair == y.pair; }),
                       newContacts_.end());

    std::vector<Overlap> previous = std::move(overlaps_);
    overlaps_ = foundOverlaps_;
    for (Overlap& o : overlaps_) {
        const auto it = std::lower_bound(previous.begin(), previous.end(), o, byPair);
        if (it != previous.end() && it->pair == o.pair) o.entered = it->entered;
    }
    touching_ = foundTouching_;
    deliverTriggerEvents(previous);
    deliverNewContacts();
}

void PhysicsWorld::deliverTriggerEvents(const std::vector<Overlap>& previous) {
    struct Event {
        ColliderPair pair;
        TriggerEvent kind;
    };
    std::vector<Event> events;
    auto byPair = [](const auto& x, const auto& y) { return x.pair < y.pair; };
    for (const Overlap& o : overlaps_) events.push_back({o.pair, o.entered ? TriggerEvent::Stay : TriggerEvent::Enter});
    for (const Overlap& o : previous) {
        if (o.entered && !std::binary_search(overlaps_.begin(), overlaps_.end(), o, byPair)) {
            events.push_back({o.pair, TriggerEvent::Exit});
        }
    }
    std::sort(events.begin(), events.end(), byPair);
    // Hooks may switch colliders off: a pair they removed (with its exit) is skipped.
    for (const Event& e : events) {
        if (e.kind == TriggerEvent::Exit) {
            deliverTrigger(e.kind, e.pair);
            continue;
        }
        const auto it = std::lower_bound(overlaps_.begin(), overlaps_.end(), Overlap{e.pair, false}, byPair);
        if (it == overlaps_.end() || !(it->pair == e.pair)) continue;
        if (e.kind == TriggerEvent::Enter) it->entered = true;
        deliverTrigger(e.kind, e.pair);
    }
}

void PhysicsWorld::deliverNewContacts() {
    const std::vector<PendingContact> contacts = std::move(newContacts_);
    newContacts_.clear();
    for (const PendingContact& c : contacts) {
        if (!c.pair.a->handle() || !c.pair.b->handle()) continue;  // switched off by an earlier hook
        // A mover that touched it in its own move has reported it already.
        const auto& movedA = c.pair.a->handle()->moveTouching;
        const auto& movedB = c.pair.b->handle()->moveTouching;
        if (std::find(movedA.begin(), movedA.end(), c.pair.b) != movedA.end() ||
            std::find(movedB.begin(), movedB.end(), c.pair.a) != movedB.end()) {
            continue;
        }
        deliverContact(*c.pair.a, *c.pair.b, c.point, c.normalTowardsA, c.velocityOfBMinusA);
    }
}

void PhysicsWorld::deliverContact(Collider& a, Collider& b, const vec3& point, const vec3& normalTowardsA,
                                  const vec3& velocityOfBMinusA) {
    const Contact forA{&a, &b, point, normalTowardsA, velocityOfBMinusA};
    const Contact forB{&b, &a, point, -normalTowardsA, -velocityOfBMinusA};
    forEachRunningOn(a.object(), [&](Component& c) { c.onCollisionEnter(forA); });
    forEachRunningOn(b.object(), [&](Component& c) { c.onCollisionEnter(forB); });
}

}  // namespace lurk
