#pragma once
// The stalking enemy. So far: what the game controller, the player and the level's noises use;
// the state machine that patrols, chases and searches comes with navigation.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace lurk {

class HidePlace;
class PlayerController;

class Enemy : public Component {
public:
    static void describe(Describe<Enemy>& d);

    Ref<PlayerController> player;    // content
    bool seePlayer = false;          // the player was in view at the last check
    int catchPlayerState = 0;        // 0 free; 1 to 4 the steps of a catch
    int searchState = 0;             // 0 to 2
    vec3 lastSawPoint{0.0f};         // the zero vector: no point to search
    Ref<HidePlace> playerHidePlace;  // where the enemy saw the player hide

    // After a respawn has put the enemy back at its spawn point: ends its waits and frees it to
    // catch again.
    void RestartEnemyStats();
    // A noise elsewhere in the level; ignored while the enemy sees the player.
    void CallEnemy(const vec3& position);
    // The player hid while seen: remember where.
    void SendHidePlace();
};

}  // namespace lurk
