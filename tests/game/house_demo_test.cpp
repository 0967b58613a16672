#include <gtest/gtest.h>

#include "enemy/Enemy.h"
#include "game/GameControll.h"
#include "platform/input.h"
#include "player/PlayerController.h"
#include "support/test_engine.h"
#include "world/Door.h"
#include "world/Lock.h"
#include "world/Puzzle.h"

namespace lurk {
namespace {

// The committed demo (scripts/play) on the House level: the player finds the key, opens the
// study, breaks the cellar's padlock with the crowbar and solves the puzzle, which lets the enemy
// out of the exit corridor; it catches him once, he starts again from the next-life panel, hides
// in the chest while it searches, and gets out past the cellar where it keeps. Watched frame by frame, so a catch or a hiding the
// script did not mean shows up as a count.
TEST(HouseDemoTest, TheDemoPlaysTheHouseToAWinWithOneCatchAndOneHiding) {
    TestEngine game;
    game.engine().input().setSource(ScriptedInput::fromFile((sourceDir() / "content/demo/house.input").string()));
    game.engine().loadScene("House");
    auto& controller = game.component<GameControll>("GameController");
    auto& player = game.component<PlayerController>("Player");
    auto& enemy = game.component<Enemy>("Enemy");
    const int livesAtStart = controller.lifeCount;

    int catches = 0, hidings = 0;
    bool wasSeized = false, wasHidden = false;
    const auto won = [&] { return game.object("Canvas/Win").activeSelf(); };
    while (!won() && game.engine().time().preciseRealTime() < 120.0) {
        game.step(1);
        const bool seized = enemy.catchPlayerState != Enemy::CatchState::Free;
        const bool hidden = player.hidePlace.get() != nullptr;
        catches += seized && !wasSeized;
        hidings += hidden && !wasHidden;
        wasSeized = seized;
        wasHidden = hidden;
    }

    ASSERT_TRUE(won()) << "no win after " << game.engine().time().preciseRealTime() << " s";
    EXPECT_EQ(catches, 1);
    EXPECT_EQ(controller.lifeCount, livesAtStart - 1);
    EXPECT_EQ(hidings, 1);
    EXPECT_EQ(player.hidePlace.get(), nullptr) << "he left the hide place before the win";
    EXPECT_FALSE(player.object().activeSelf()) << "the win takes the player out";

    auto& study = game.component<Door>("StudyDoor/Door");
    EXPECT_FALSE(study.locked);
    EXPECT_NE(study.state, Door::State::Closed);
    EXPECT_TRUE(game.component<Lock>("Padlock").isOpen);
    EXPECT_NE(game.component<Door>("CellarDoor/Door").state, Door::State::Closed);
    EXPECT_TRUE(game.component<Puzzle>("Puzzle").activated);
    EXPECT_NE(game.component<Door>("ExitDoor/Door").state, Door::State::Closed);
}

}  // namespace
}  // namespace lurk
