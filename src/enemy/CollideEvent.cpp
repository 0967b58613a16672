/*
 * Answers a hard enough contact with a sound at the object's position and, if the object also
 * carries an EnemyCall, a call to the enemy.
 */
#include "enemy/CollideEvent.h"

#include "enemy/EnemyCall.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace lurk {

namespace {
constexpr float kAudibleImpactSpeed = 2.0f;  // units per second; a contact must be faster
}

void CollideEvent::describe(Describe<CollideEvent>& d) { d.field("collideSound", &CollideEvent::collideSound); }

void CollideEvent::onCollisionEnter(const Contact& contact) {
    // A contact at exactly 2 does nothing.
    if (contact.relativeSpeed() <= kAudibleImpactSpeed) return;
    audio().playClipAtPoint(collideSound, transform().position());
    if (auto* call = object().getComponent<EnemyCall>()) call->CallEnemy();
}

}  // namespace lurk
