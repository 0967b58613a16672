#include <gtest/gtest.h>

#include <cmath>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Footsteps heard from the object at `source` since the record count `from`; `from` moves on.
int footstepsFrom(TestEngine& game, const std::string& source, uint64_t& from) {
    const Audio& audio = game.engine().audio();
    int steps = 0;
    for (const PlayedSound& sound : audio.playedSince(from)) steps += sound.clip == "Footstep" && sound.source == source;
    from = audio.recordCount();
    return steps;
}

// The House's enemy, played by the demo through its wait at the exit door and its hunt: it
// stands still and silent, and walks or runs with its steps heard. A step heard after it has
// stood for a moment (longer than a cross-fade out of the walk) would come from a standing
// enemy.
TEST(HouseLifeTest, TheEnemyIsSilentWhileItStandsAndStepsWhileItMoves) {
    TestEngine game;
    game.engine().input().setSource(ScriptedInput::fromFile((sourceDir() / "content/demo/house.input").string()));
    game.engine().loadScene("House");
    auto& animator = game.component<Animator>("Enemy");

    double stoodFor = 0.0, movedFor = 0.0, idleFor = 0.0, gaitFor = 0.0;
    int stepsStanding = 0, stepsMoving = 0;
    uint64_t heard = 0;
    while (game.engine().time().preciseRealTime() < 45.0) {
        game.step(1);
        const int steps = footstepsFrom(game, "Enemy", heard);
        if (!animator.isActiveAndEnabled()) continue;
        const float speed = animator.getFloat("Magnitude");
        const AnimatorStateInfo state = animator.getCurrentState(0);
        if (speed < 0.1f) {
            stoodFor += game.dt;
            movedFor = 0.0;
            if (stoodFor > 0.4) {
                stepsStanding += steps;
                idleFor += state.isName("Idle") || state.isName("LookAround") ? game.dt : 0.0;
            }
        } else {
            movedFor += game.dt;
            stoodFor = 0.0;
            stepsMoving += steps;
            gaitFor += movedFor > 0.4 && (state.isName("Walk") || state.isName("Run")) ? game.dt : 0.0;
        }
    }

    EXPECT_EQ(stepsStanding, 0);
    EXPECT_GT(stepsMoving, 0);
    EXPECT_GT(idleFor, 1.0) << "the enemy stood idle for " << idleFor << " s";
    EXPECT_GT(gaitFor, 1.0) << "the enemy walked or ran for " << gaitFor << " s";
}

// The player's view bobs and his steps are heard while he walks, and both stop when he stands.
TEST(HouseLifeTest, ThePlayersViewBobsAndStepsWhileHeWalks) {
    TestEngine game;
    game.script("3.21 axis Vertical 1\n5.21 axis Vertical 0\n");
    game.engine().loadScene("House");
    const Transform& view = game.object("Player/Camera/View").transform();

    game.runFor(3.6);  // the intro is over, the player walks up the hall
    uint64_t heard = 0;
    footstepsFrom(game, "Player", heard);
    float lowest = 0.0f;
    for (int frame = 0; frame < 75; ++frame) {
        game.step(1);
        lowest = std::min(lowest, view.localPosition().y);
    }
    EXPECT_LT(lowest, -0.02f) << "the view does not bob";
    EXPECT_GT(footstepsFrom(game, "Player", heard), 0);

    game.runFor(0.5);  // stopped at 5.21
    footstepsFrom(game, "Player", heard);
    game.runFor(1.0);
    EXPECT_EQ(footstepsFrom(game, "Player", heard), 0);
    EXPECT_NEAR(view.localPosition().y, 0.0f, 0.005f);
    EXPECT_NEAR(view.localPosition().x, 0.0f, 0.001f);
}

}  // namespace
}  // namespace lurk
