#pragma once
// What part a Bullet object plays, and so which others it is paired with in the broadphase.
// Two static things never pair (nothing between them can change), and neither do kinematic
// things and movers with statics: the mover finds its obstacles by sweeping, not by pairs.

namespace lurk {

enum class Role { StaticSolid, StaticTrigger, Simulated, Kinematic, MovingTrigger, Mover };

// Bit 0 is Bullet's default filter group, that of its plain query callbacks: no object is in
// it and every object takes it, so such a query sees everything and no pair forms through it.
inline constexpr int kQueryGroup = 1;

inline int roleGroup(Role role) { return 2 << static_cast<int>(role); }

inline int pairedRoles(Role role) {
    const int staticSolid = roleGroup(Role::StaticSolid), staticTrigger = roleGroup(Role::StaticTrigger);
    const int simulated = roleGroup(Role::Simulated), kinematic = roleGroup(Role::Kinematic);
    const int movingTrigger = roleGroup(Role::MovingTrigger), mover = roleGroup(Role::Mover);
    const int all = staticSolid | staticTrigger | simulated | kinematic | movingTrigger | mover;
    switch (role) {
        case Role::StaticSolid: return simulated | movingTrigger;
        case Role::StaticTrigger: return simulated | kinematic | movingTrigger | mover;
        case Role::Simulated: return all;
        case Role::Kinematic: return simulated | staticTrigger | movingTrigger;
        case Role::MovingTrigger: return all;
        case Role::Mover: return simulated | staticTrigger | movingTrigger;
    }
    return 0;
}

inline int roleMask(Role role) { return pairedRoles(role) | kQueryGroup; }

inline bool isTriggerRole(Role role) { return role == Role::StaticTrigger || role == Role::MovingTrigger; }

}  // namespace lurk
