#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "support/test_engine.h"

namespace lurk {
namespace {

// Faults a level still runs with are named by lurk check, with the file, the object and the field.
TEST(EnemyContentCheckTest, NamesAnAgentOffTheMeshAHidePlaceWithNowhereToStandAndTooFewWayPoints) {
    const std::string command =
        std::string("'") + LURK_BINARY + "' check '" + (sourceDir() / "tests/scenes/enemy/check").string() + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();
    const int status = pclose(pipe.release());
    EXPECT_NE(status, 0);
    for (const char* expected : {
             "scenes/Faulty.json: Enemy: NavigationAgent: placed off the navigation mesh",
             "scenes/Faulty.json: Bed: HidePlace.enemyPosition: not set",
             "scenes/Faulty.json: Enemy: Enemy.wayPoints: needs at least two way points",
         }) {
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
    }
}

TEST(EnemyContentCheckTest, AtRunTimeTheLevelLogsThemAndRunsOn) {
    TestEngine game;
    game.loadFixture("enemy/check/scenes/Faulty.json");
    game.runFor(1.0);
    EXPECT_TRUE(game.log().contains("HidePlace on Bed: no enemyPosition; the enemy cannot come to it"));
    EXPECT_TRUE(game.log().contains(
        "Enemy on Enemy: needs at least two way points to patrol (element 0 is never used)"));
}

}  // namespace
}  // namespace lurk
