/*
 * Plays the enemy's behaviour through in a complete level: patrol, noticing, sight, chase, the
 * catch, searches of hide places, calls by noise, and doors. A test places the two bodies, which
 * also runs a frame so that the enemy reacts, then steps the game until a state is reached or a
 * time limit passes. Progress is read from the enemy's public state: seePlayer for sight,
 * lastSawPoint for a place to search (zero means none), searchState for the search and
 * catchPlayerState for the kill. The order of placing matters, since the enemy already acts in the
 * frame between the two placements.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "enemy/enemy_fixture.h"
#include "enemy/EnemyCall.h"
#include "player/HidePlace.h"
#include "world/Door.h"

namespace lurk {
namespace {

// Each test gets its own level, already run through the intro to the first respawn, with the enemy
// in the east room and the player in the west one.
class EnemyTest : public ::testing::Test {
protected:
    HorrorLevel level;
    Enemy& enemy() { return level.enemy(); }
};

TEST_F(EnemyTest, PatrolsItsWayPointsAndWithTwoAlwaysReturnsToTheSecond) {
    level.game.step(1);  // its first frame since the respawn switched it on
    EXPECT_EQ(enemy().wpID, 1);
    ASSERT_TRUE(level.runUntil(8.0, [&] { return glm::distance(level.enemyBody().position(), vec3(7, 0, 3)) < 0.5f; }));
    EXPECT_EQ(enemy().situation(), "patrol");
    // Index 0 is never drawn, so with two way points the new draw can only give 1 again.
    level.game.runFor(2.5);  // the wait, then a new draw
    EXPECT_EQ(enemy().wpID, 1);
}

TEST_F(EnemyTest, AWalkingPlayerBehindItIsNoticedAndAStandingOneIsNot) {
    level.placeEnemy(vec3(6, 0, -2), 0.0f);  // facing +Z
    level.placePlayer(vec3(6, 0.92, -4), 0.0f);  // 2 m behind
    level.game.step(2);
    EXPECT_FALSE(enemy().seePlayer);
    EXPECT_EQ(enemy().lastSawPoint, vec3(0.0f)) << "standing still";

    // A script line begins with the real time at which it takes effect. The present time is used
    // because the intro has already run, so the axis is held from now on.
    level.game.script(std::to_string(level.game.engine().time().preciseRealTime()) + " axis Horizontal 1\n");
    ASSERT_TRUE(level.runUntil(0.5, [&] { return enemy().lastSawPoint != vec3(0.0f); })) << "walking";
    EXPECT_FALSE(enemy().seePlayer);  // noticed, not seen: he is behind it
}

TEST_F(EnemyTest, ACrouchingPlayerIsNoticedOnlyWithinHalfTheRadius) {
    level.placeEnemy(vec3(6, 0, -2), 0.0f);
    level.player().crouch = true;
    level.player().moveSpeed = 1.5f;
    // At 2.2 m he is inside the full radius of 3 but outside the 1.5 left to a croucher, so a
    // walker here would be noticed.
    level.placePlayer(vec3(6, 0.92, -4.2), 0.0f);  // 2.2 m: beyond half of 3
    level.game.script(std::to_string(level.game.engine().time().preciseRealTime()) + " axis Horizontal 0.3\n");
    level.game.runFor(0.3);
    EXPECT_EQ(enemy().lastSawPoint, vec3(0.0f));
}

TEST_F(EnemyTest, SeesOnlyWithinItsViewItsDistanceAndAClearLine) {
    // The yaw is in degrees from +Z towards +X. In the two long cases it points the enemy at the
    // player: from (1, -5) to (8, 3) is 7 across and 8 ahead, about 41 degrees and 10.6 m. The
    // case beyond seeDistance is about 13.8 m, so the limit lies between the two.
    struct Case {
        const char* name;
        vec3 enemy;
        float yaw;
        vec3 player;
        bool sees;
    };
    const Case cases[] = {
        {"in front, near", vec3(6, 0, -2), 0.0f, vec3(6, 0.92, 2), true},
        {"across the room, within seeDistance", vec3(1, 0, -5), 41.0f, vec3(8, 0.92, 3), true},
        {"across the room, beyond seeDistance", vec3(0.5, 0, -5), 43.5f, vec3(10, 0.92, 5), false},
        {"beside, outside the 60 degrees", vec3(6, 0, -2), 0.0f, vec3(9.5, 0.92, -1.5), false},
        {"behind the middle wall", vec3(6, 0, -2), 0.0f, vec3(-3, 0.92, 3), false},
    };
    for (const Case& c : cases) {
        // A new level for each case, so that a chase or search begun in one cannot carry over into
        // the next.
        HorrorLevel fresh;
        fresh.placeEnemy(c.enemy, c.yaw);
        fresh.placePlayer(c.player, 180.0f);
        fresh.game.step(1);
        EXPECT_EQ(fresh.enemy().seePlayer, c.sees) << c.name;
    }
}

TEST_F(EnemyTest, ChasesSeizesTurnsAndHitsThenTheDeathSequenceTakesALife) {
    // Tracing must be on before the placements, because the expected story opens with the patrol
    // that comes before the chase.
    level.game.log().enableTrace("enemy");
    level.placeEnemy(vec3(6, 0, -3), 0.0f);
    level.placePlayer(vec3(6, 0.92, 1), 90.0f);  // side on, 4 m ahead
    EXPECT_TRUE(enemy().seePlayer);
    EXPECT_TRUE(enemy().chasePlayer);
    ASSERT_TRUE(level.runUntil(4.0, [&] { return enemy().catchPlayerState >= 1; }));
    // The reach is 1.2, with 0.1 to spare for the movement of a frame. Height counts in this
    // distance, and the player's body is placed 0.92 above the enemy's.
    EXPECT_LE(glm::distance(level.enemyBody().position(), level.playerBody().position()), 1.2f + 0.1f);
    EXPECT_TRUE(level.player().locked);
    // The agent is off during the catch, so navigation no longer moves the enemy.
    EXPECT_FALSE(level.game.component<NavigationAgent>("Enemy").enabled());

    ASSERT_TRUE(level.runUntil(2.0, [&] { return enemy().catchPlayerState == 2; }));
    const Transform& camera = level.game.object("Player/Camera").transform();
    const vec3 toHead = level.game.object("Enemy/Head").transform().position() - camera.position();
    EXPECT_LT(angleBetween(camera.forward(), toHead), 0.5f) << "the camera looks at the enemy's face";
    EXPECT_TRUE(level.game.component<ClipPlayer>("Player/Camera").isPlaying("Hit"));

    // 3 s, the fade's 1 s, the lives screen's 3 s: the next life.
    level.game.runFor(7.2);
    EXPECT_EQ(level.controller().lifeCount, 1);
    EXPECT_TRUE(level.game.object("Game/NextLife").activeSelf());
    // The default of -1 tells a value that was never written from a stored 0.
    EXPECT_EQ(level.game.engine().prefs().getInt("HasSaveGame", -1), 1);

    // The trace tells the story in order.
    std::vector<std::string> story;
    for (const std::string& line : level.game.log().lines()) {
        const size_t at = line.find("enemy: ");
        // Skips the 7 characters of "enemy: " and keeps what follows, whatever stands before it on
        // the line.
        if (at != std::string::npos) story.push_back(line.substr(at + 7));
    }
    const std::vector<std::string> expected = {"patrol", "chase", "seized the player", "seized", "struck the player",
                                               "death sequence (3 s)", "hit", "lives: 1"};
    // Only the first eight entries are compared, so later ones do no harm. The min keeps a shorter
    // story from being read past its end; it then simply fails to match.
    EXPECT_EQ(std::vector<std::string>(story.begin(), story.begin() + std::min(story.size(), expected.size())), expected);
}

TEST_F(EnemyTest, HidingInABedWhileSeenBringsItToTheBedWhereItKillsWithTheBedsHitId) {
    level.placeEnemy(vec3(-8, 0, -1.5), 0.0f);  // in the west room, facing the bed
    level.placePlayer(vec3(-8, 0.92, 1.5), 180.0f);
    ASSERT_TRUE(enemy().seePlayer);
    level.game.component<HidePlace>("Bed").Interact();
    // The hide place is remembered because the enemy was seeing the player as he went in; this
    // link is what leads it to the bed.
    EXPECT_EQ(enemy().playerHidePlace.get(), &level.game.component<HidePlace>("Bed"));

    ASSERT_TRUE(level.runUntil(5.0, [&] { return enemy().searchState == 2; }));
    EXPECT_EQ(enemy().situation(), "at hide place");
    EXPECT_LT(glm::distance(level.enemyBody().position(), vec3(-8, 0, 2.3)), 0.5f);
    // The wait at the bed lasts about 2 s: after 1.9 s nothing has happened, and the kill must
    // come within 0.3 s more.
    level.game.runFor(1.9);
    EXPECT_EQ(enemy().catchPlayerState, 0);
    const Transform& head = level.game.object("Enemy/Head").transform();
    // Both transforms are read anew at each call, so the same lambda measures the angle before and
    // after the kill turns the head.
    const auto headOffPlayer = [&] { return angleBetween(head.forward(), level.playerBody().position() - head.position()); };
    EXPECT_GT(headOffPlayer(), 30.0f) << "waiting, it looks ahead; he lies below its gaze";
    // The bed goes straight to state 4, while a catch in the open or at the chest passes through 1
    // and 2.
    ASSERT_TRUE(level.runUntil(0.3, [&] { return enemy().catchPlayerState == 4; }));
    EXPECT_LT(headOffPlayer(), 0.5f) << "the kill's look-at turns the head to him";
    EXPECT_EQ(level.game.component<Animator>("Enemy").getInteger("HitID"), 2);
    EXPECT_TRUE(level.game.component<ClipPlayer>("Player/Camera").isPlaying("BedKill"));
    EXPECT_TRUE(level.player().locked);

    // A restart after the kill keeps the search state: no patrol until it sees him again.
    level.game.runFor(10.0);
    level.controller().Respawn();
    level.game.step(1);
    EXPECT_EQ(enemy().searchState, 2);
    EXPECT_TRUE(enemy().searchPlayer);
    EXPECT_EQ(enemy().catchPlayerState, 0);
}

TEST_F(EnemyTest, InAChestThePlayerIsPulledOutAndCaught) {
    level.placeEnemy(vec3(-8, 0, 1.0), 180.0f);
    level.placePlayer(vec3(-8, 0.92, -1.5), 0.0f);
    ASSERT_TRUE(enemy().seePlayer);
    level.game.component<HidePlace>("Chest").Interact();
    // The chest opens and the catch then runs as in the open, seizing (1) before striking (2).
    ASSERT_TRUE(level.runUntil(8.0, [&] { return enemy().catchPlayerState == 1; }));
    EXPECT_TRUE(level.game.component<ClipPlayer>("Chest").isPlaying("Open"));
    ASSERT_TRUE(level.runUntil(2.0, [&] { return enemy().catchPlayerState == 2; }));
}

TEST_F(EnemyTest, LeavingTheHidePlaceBeforeTheWaitEndsSavesThePlayer) {
    level.placeEnemy(vec3(-8, 0, -1.5), 0.0f);
    level.placePlayer(vec3(-8, 0.92, 1.5), 180.0f);
    level.game.component<HidePlace>("Bed").Interact();
    ASSERT_TRUE(level.runUntil(5.0, [&] { return enemy().searchState == 2; }));
    // He leaves as soon as the wait begins. He must also be moved out of view, or the enemy could
    // see him and start an ordinary chase.
    level.game.component<HidePlace>("Bed").ExitHidePlace();
    level.placePlayer(vec3(-9.5, 0.92, -4.5), 0.0f);  // out of its sight
    // Longer than the wait of about 2 s, so a kill still pending would have shown by now.
    level.game.runFor(2.5);
    EXPECT_EQ(enemy().catchPlayerState, 0);
    EXPECT_FALSE(enemy().playerHidePlace);
    EXPECT_TRUE(level.game.component<NavigationAgent>("Enemy").enabled());
    EXPECT_FALSE(level.player().locked);
}

TEST_F(EnemyTest, AHidePlaceEnteredUnseenIsNeverChecked) {
    // The same call as in the bed test, but without sight of the player no hide place is
    // remembered, and the bed stays unchecked.
    level.game.component<HidePlace>("Bed").Interact();  // the enemy patrols the east room
    level.game.runFor(6.0);
    EXPECT_FALSE(enemy().playerHidePlace);
    EXPECT_EQ(enemy().catchPlayerState, 0);
    EXPECT_NE(enemy().searchState, 2);
}

TEST_F(EnemyTest, ACallWhilePatrollingBringsItThereToLookAroundAndOneWhileSeeingIsIgnored) {
    enemy().CallEnemy(vec3(3, 0, 3));
    ASSERT_TRUE(level.runUntil(6.0, [&] { return enemy().searchState == 1; }));
    // It stops to look around about 2 m short of the point, not on it.
    EXPECT_LT(glm::distance(level.enemyBody().position(), vec3(3, 0, 3)), 2.1f);
    EXPECT_TRUE(level.game.component<Animator>("Enemy").getBool("Patrol"));
    level.game.runFor(2.1);
    EXPECT_EQ(enemy().searchState, 0);

    level.placeEnemy(vec3(6, 0, -3), 0.0f);
    level.placePlayer(vec3(6, 0.92, 3), 90.0f);
    ASSERT_TRUE(enemy().seePlayer);
    enemy().CallEnemy(vec3(9, 0, -4));
    EXPECT_EQ(enemy().lastSawPoint, vec3(0.0f));
}

// A noise that comes to life while the enemy is switched off (the intro, a death sequence).
TEST_F(EnemyTest, ANoiseMadeWhileTheEnemyWasOffCallsItOnceItIsBackAndUntilThenSaysSoOnce) {
    // The order matters: the noise looks for an enemy when it is created, so the enemy must be off
    // before the noise is switched on.
    level.game.object("Enemy").setActive(false);
    level.game.object("Noise").setActive(true);
    auto& noise = level.game.component<EnemyCall>("Noise");
    ASSERT_FALSE(noise.enemy) << "none to find when it was created";
    noise.CallEnemy();
    noise.CallEnemy();
    const auto& lines = level.game.log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("EnemyCall on Noise: no enemy to call"); }),
              1);

    level.game.object("Enemy").setActive(true);  // the respawn
    // The call looks for the enemy again and takes effect at once, with no frame in between.
    noise.CallEnemy();
    EXPECT_EQ(noise.enemy.get(), &enemy());
    EXPECT_EQ(enemy().situation(), "search point");
    EXPECT_LT(glm::distance(enemy().lastSawPoint, vec3(3, 0, 3)), 0.1f);
}

TEST_F(EnemyTest, RegainingSightWithinLostTimeLeavesNoSearchedPoint) {
    level.placeEnemy(vec3(6, 0, -3), 0.0f);
    level.placePlayer(vec3(6, 0.92, 3), 90.0f);
    ASSERT_TRUE(enemy().seePlayer);
    level.placePlayer(vec3(-5, 0.92, 4), 90.0f);  // out of sight, behind the wall
    EXPECT_FALSE(enemy().seePlayer);
    EXPECT_TRUE(enemy().searchPlayer);
    level.game.runFor(1.0);
    // The enemy has moved during the search, so both are put back to make sure of a clear view.
    level.placeEnemy(vec3(6, 0, -3), 0.0f);
    level.placePlayer(vec3(6, 0.92, 3), 90.0f);
    ASSERT_TRUE(enemy().seePlayer);
    // Together with the earlier second this makes 2.5 s since sight was lost. A countdown still
    // running would have set lastSawPoint by then.
    level.game.runFor(1.5);  // past where the first lostTime would have ended
    EXPECT_EQ(enemy().lastSawPoint, vec3(0.0f));
}

TEST_F(EnemyTest, APathThroughAClosedDoorOpensItAndTheEnemyWalksThrough) {
    // The point is in the west room and the enemy in the east one, so the path must cross the door
    // at x = 0.
    enemy().CallEnemy(vec3(-5, 0, 0));
    ASSERT_TRUE(level.runUntil(10.0, [&] { return level.game.component<Door>("Door").state != 0; }));
    ASSERT_TRUE(level.runUntil(8.0, [&] { return level.enemyBody().position().x < -2.0f; }));
}

TEST_F(EnemyTest, ADoorHeldByALockKeepsTheEnemyOnItsSide) {
    level.game.component<Door>("Door").locksCount = 1;
    enemy().CallEnemy(vec3(-5, 0, 0));
    // As long as the open-door test allows for reaching the door, so a locked door has had its
    // chance to give way.
    level.game.runFor(10.0);
    EXPECT_EQ(level.game.component<Door>("Door").state, 0);
    EXPECT_GT(level.enemyBody().position().x, 0.0f);
}

}  // namespace
}  // namespace lurk
