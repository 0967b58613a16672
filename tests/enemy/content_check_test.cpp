/*
 * Checks that content faults which do not stop a level are still reported, in two ways. The first
 * test runs the built program's check command on a scene folder and searches its printed output;
 * the second loads the faulty level in the engine, lets it run and searches the log. The two use
 * different wording for the same fault, so a changed message may need changing in both.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "support/test_engine.h"

namespace lurk {
namespace {

// Faults a level still runs with are named by lurk check, with the file, the object and the field.
TEST(EnemyContentCheckTest, NamesTheFaultsOfTheEnemyItsHidePlacesAndThePlayerThatALevelStillRunsWith) {
    // The quotes keep paths with spaces whole. Error output is joined to standard output because
    // popen reads only the latter.
    const std::string command =
        std::string("'") + LURK_BINARY + "' check '" + (sourceDir() / "tests/scenes/enemy/check").string() + "' 2>&1";
    // The deleter closes the pipe if the test leaves early, for instance by an exception while
    // reading.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    // A line longer than 511 characters arrives in pieces, which are joined again in output.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();
    // release() gives up ownership first, so the pipe is closed only once and its exit status can
    // be read, which the deleter would throw away.
    const int status = pclose(pipe.release());
    EXPECT_NE(status, 0);
    for (const char* expected : {
             "scenes/Faulty.json: Enemy: NavigationAgent: placed off the navigation mesh",
             "scenes/Faulty.json: Bed: HidePlace.enemyPosition: not set",
             "scenes/Faulty.json: Enemy: Enemy.wayPoints: needs at least two way points",
             "scenes/Faulty.json: Enemy: Enemy.player: not set",
             "scenes/Faulty.json: Enemy: Enemy.head: not set",
             "scenes/Faulty.json: Bed: HidePlace.clampCameraX: no look limits (clampCameraX and clampCameraY are both [0, 0])",
             "scenes/Faulty.json: Player: PlayerController.cameraTransform: not set",
             "scenes/Faulty.json: Player: Inventory.handsPos: item 7 on Shelf/Lamp cannot be held: its record \"Lamp\" "
             "(Items[0]) names hand position 2, but the hand positions are 0, 1",
         }) {
        // A search for part of the text, so order and extra messages do not matter. On failure the
        // whole output is shown.
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
    }
}

TEST(EnemyContentCheckTest, AtRunTimeTheLevelLogsThemAndRunsOn) {
    TestEngine game;
    game.loadFixture("enemy/check/scenes/Faulty.json");
    // Getting through this second is itself part of the test: the faults must not stop the level.
    game.runFor(1.0);
    EXPECT_TRUE(game.log().contains("HidePlace on Bed: no enemyPosition; the enemy cannot come to it"));
    EXPECT_TRUE(game.log().contains(
        "Enemy on Enemy: needs at least two way points to patrol (element 0 is never used)"));
    EXPECT_TRUE(game.log().contains("Enemy on Enemy: no head; it cannot see the player or open doors"));
    EXPECT_TRUE(game.log().contains("HidePlace on Bed: no look limits; the player cannot look around in it"));
    EXPECT_TRUE(game.log().contains("PlayerController on Player: no cameraTransform; the view cannot look up or down"));
}

}  // namespace
}  // namespace lurk
