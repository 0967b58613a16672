#pragma once
// The ray test the engine's queries use. Bullet's broadphase finds the objects whose bounds the
// ray crosses; boxes, spheres and capsules, on their own or as the children of a body, are then
// tested exactly, and anything else (a triangle mesh) by Bullet's own test of that one object.
//
// It keeps the contract of btCollisionWorld::rayTest, so a callback written for that works here
// unchanged: every candidate object goes through `needsCollision`, every hit nearer than
// `m_closestHitFraction` through `addSingleResult`, with the normal in world space and, for a
// body's child, the child's index as the shape info's triangle index.

#include <btBulletCollisionCommon.h>

namespace lurk {

void rayTestExact(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& result);

}  // namespace lurk
