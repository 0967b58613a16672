#pragma once
// The stalking enemy. So far: what the game controller reads and calls.

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class Enemy : public Component {
public:
    static void describe(Describe<Enemy>& d);

    bool seePlayer = false;     // the player was in view at the last check
    int catchPlayerState = 0;   // 0 free; 1 to 4 the steps of a catch

    // After a respawn has put the enemy back at its spawn point: ends its waits and frees it to
    // catch again.
    void RestartEnemyStats();
};

}  // namespace lurk
