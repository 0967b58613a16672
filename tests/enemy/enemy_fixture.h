#pragma once
// The fixture horror level: two rooms joined by a door at x = 0, a bed and a chest in the west
// room, the enemy patrolling the east room, the player in the west room, the game controller.

#include <string>

#include "enemy/Enemy.h"
#include "game/GameControll.h"
#include "platform/animator.h"
#include "player/PlayerController.h"
#include "support/test_engine.h"

namespace lurk {

class HorrorLevel {
public:
    HorrorLevel() {
        game.loadFixture("enemy/HorrorLevel.json");
        game.step(1);
        game.runFor(3.0);  // the intro, to the first respawn
    }
    Enemy& enemy() { return game.component<Enemy>("Enemy"); }
    PlayerController& player() { return game.component<PlayerController>("Player"); }
    GameControll& controller() { return game.component<GameControll>("Game"); }
    Transform& enemyBody() { return game.object("Enemy").transform(); }
    Transform& playerBody() { return game.object("Player").transform(); }
    // Puts the player somewhere, facing `yaw`, and lets a frame pass.
    void placePlayer(const vec3& at, float yaw) {
        playerBody().setPositionAndRotation(at, eulerToQuat(vec3(0.0f, yaw, 0.0f)));
        game.step(1);
    }
    void placeEnemy(const vec3& at, float yaw) {
        enemyBody().setPositionAndRotation(at, eulerToQuat(vec3(0.0f, yaw, 0.0f)));
        game.step(1);
    }
    // Runs until `done` or `seconds` pass; true if it came.
    template <class Done>
    bool runUntil(double seconds, Done done) {
        for (int i = 0; i < static_cast<int>(seconds / game.dt); ++i) {
            if (done()) return true;
            game.step(1);
        }
        return done();
    }

    TestEngine game;
};

}  // namespace lurk
