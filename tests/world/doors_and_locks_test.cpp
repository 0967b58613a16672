/*
 * Tests how a door's key lock, its hanging locks and its open or closed state work together, in a
 * small scene held by WorldBench. A use press acts on what is in front of the eye, so the lock at
 * 1 m takes it before the door at 2 m; some tests call DoorSiders, Lock or Door directly to get
 * past that. The door opens only when locked is false and locksCount is 0. Clips, sounds and the
 * flag objects switched on by the onUnlock lists show which reaction ran.
 */
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "world/Door.h"
#include "world/Inventory.h"
#include "world/Lock.h"
#include "world/world_fixture.h"

namespace lurk {
namespace {

// A door 2 m in front of the eye, its side A facing the eye; a key (id 1) and a bar (id 2).
const std::string kDoor = R"(
  { "name": "Door", "position": [0, 0, 2],
    "components": [
      { "type": "Door", "animationDoor": "@Door", "locked": true, "keyID": 1, "locksCount": 0,
        "openNameA": "OpenA", "openNameB": "OpenB", "closeNameA": "CloseA", "closeNameB": "CloseB",
        "tryOpenName": "Try",
        "openSound": { "name": "OpenSound", "length": 1 }, "closeSound": { "name": "CloseSound", "length": 1 },
        "tryOpenSound": { "name": "TrySound", "length": 1 }, "unlockSound": { "name": "UnlockSound", "length": 1 },
        "onUnlock": [ { "target": "@DoorUnlocked", "call": "SetActive", "arg": true } ] },
      { "type": "ClipPlayer", "clips": [ { "name": "OpenA", "length": 0.5 }, { "name": "OpenB", "length": 0.5 },
          { "name": "CloseA", "length": 0.5 }, { "name": "CloseB", "length": 0.5 }, { "name": "Try", "length": 0.5 } ] },
      { "type": "PhysicsBody", "isKinematic": true } ],
    "children": [
      { "name": "SideA", "tag": "Use", "position": [0, 0, -0.06],
        "components": [ { "type": "BoxCollider", "size": [1, 2, 0.05] }, { "type": "DoorSiders", "doorSideID": 0, "genDoor": "@Door" } ] },
      { "name": "SideB", "tag": "Use", "position": [0, 0, 0.06],
        "components": [ { "type": "BoxCollider", "size": [1, 2, 0.05] }, { "type": "DoorSiders", "doorSideID": 1, "genDoor": "@Door" } ] } ] },
  { "name": "Key", "position": [5, 0, 0], "components": [ { "type": "Item", "itemID": 1 } ] },
  { "name": "Bar", "position": [6, 0, 0], "components": [ { "type": "Item", "itemID": 2 } ] },
  { "name": "DoorUnlocked", "active": false }, { "name": "LockOpened", "active": false })";

// The scene is a parameter so that LockTest can add a lock to the same door. The bench is built
// with the fixture, so every test starts from an untouched scene.
class DoorTest : public ::testing::Test {
protected:
    explicit DoorTest(const std::string& scene = kDoor) : bench(scene) {}
    Door& door() { return bench.game.component<Door>("Door"); }
    ClipPlayer& clips() { return bench.game.component<ClipPlayer>("Door"); }
    Inventory& hands() { return bench.game.component<Inventory>("Player"); }
    void hold(const char* item, int id) { hands().AddItem(id, bench.game.object(item)); }
    // 0.6 s outlasts the 0.5 s door clips; a door ignores presses until its clip has ended.
    void waitForClip() { bench.game.runFor(0.6); }

    WorldBench bench;
};

// The first press only spends the key to undo the key lock, and the door stays at state 0. The
// second press, now with empty hands, opens it.
TEST_F(DoorTest, AKeyLockedDoorTakesTwoPressesAndUsesTheKeyUp) {
    hold("Key", 1);
    bench.press();
    EXPECT_FALSE(door().locked);
    EXPECT_EQ(door().state, 0);  // still closed
    EXPECT_TRUE(bench.played("UnlockSound"));
    EXPECT_EQ(hands().CurrentItemID, -1);
    // The hands are empty at once, but the key object is looked for only after a frame has run,
    // which lets its destruction take effect.
    bench.game.step(1);
    EXPECT_THROW(bench.game.object("Key"), std::runtime_error);  // destroyed

    bench.press();
    EXPECT_EQ(door().state, 1);
    EXPECT_TRUE(clips().isPlaying("OpenA"));
    EXPECT_TRUE(bench.played("OpenSound"));
}

// The bar's id 2 does not match keyID 1, so the press gives the Try clip and sound and changes
// neither the lock nor the hands.
TEST_F(DoorTest, TheWrongItemOrNoneAtALockedDoorPlaysItsTryOpenReaction) {
    hold("Bar", 2);
    bench.press();
    EXPECT_TRUE(door().locked);
    EXPECT_TRUE(clips().isPlaying("Try"));
    EXPECT_TRUE(bench.played("TrySound"));
    EXPECT_EQ(hands().CurrentItemID, 2);  // not used up
}

// The state remembers the side the door was opened from: 1 for side A, 2 for side B. Closing
// chooses its clip by that state and not by the side being used, so a door opened from B and
// closed from A plays CloseB.
TEST_F(DoorTest, ClosingPlaysTheClipOfTheSideItWasOpenedTowards) {
    door().locked = false;
    bench.game.component<DoorSiders>("Door/SideB").InteractWithDoor();
    EXPECT_EQ(door().state, 2);
    EXPECT_TRUE(clips().isPlaying("OpenB"));
    waitForClip();
    bench.game.component<DoorSiders>("Door/SideA").InteractWithDoor();
    EXPECT_EQ(door().state, 0);
    EXPECT_TRUE(clips().isPlaying("CloseB"));
}

TEST_F(DoorTest, APressWhileADoorClipPlaysIsDropped) {
    door().locked = false;
    bench.press();
    ASSERT_EQ(door().state, 1);
    // The count of played sounds is kept to show that the dropped press makes no sound either, not
    // even the try-open one.
    const size_t sounds = bench.game.engine().audio().played().size();
    bench.press();  // 0.1 s later, the 0.5 s clip still plays
    EXPECT_EQ(door().state, 1);
    EXPECT_EQ(bench.game.engine().audio().played().size(), sounds);
    waitForClip();
    bench.press();
    EXPECT_EQ(door().state, 0);
}

// A lock hanging 1 m in front of the eye that holds the door shut.
const std::string kLock = kDoor + R"(,
  { "name": "Lock", "tag": "Use", "position": [0, 0, 1],
    "components": [ { "type": "BoxCollider", "size": [0.3, 0.3, 0.3] }, { "type": "PhysicsBody", "isKinematic": true },
                    { "type": "Lock", "door": "@Door", "needItem": 2, "removeAfterOpen": true,
                      "unlockAnim": "Fall", "playItemAnim": true, "itemAnimation": "Turn",
                      "unlockSound": { "name": "LockSound", "length": 1 },
                      "onUnlock": [ { "target": "@LockOpened", "call": "SetActive", "arg": true } ] },
                    { "type": "ClipPlayer", "clips": [ { "name": "Fall", "length": 1 } ] } ] })";

// The scene text has the door key-locked with no hanging locks. The constructor turns that round,
// locked off and locksCount 1, so that the hanging lock alone holds the door. The base class has
// loaded the scene by then, so door() can be used here.
class LockTest : public DoorTest {
protected:
    LockTest() : DoorTest(kLock) {
        door().locked = false;
        door().locksCount = 1;
    }
    Lock& lock() { return bench.game.component<Lock>("Lock"); }
    // The flag objects start inactive and an onUnlock list sets its own one active, so activeSelf
    // tells whether that list has run.
    bool fired(const char* flag) { return bench.game.object(flag).activeSelf(); }
};

TEST_F(LockTest, ADoorHeldByALockTriesThenOpensOnceItsLastLockOpens) {
    // Called on the side directly, since a press would reach the lock hanging in front of it.
    bench.game.component<DoorSiders>("Door/SideA").InteractWithDoor();
    EXPECT_TRUE(clips().isPlaying("Try"));
    EXPECT_EQ(door().state, 0);
    waitForClip();

    hold("Bar", 2);
    bench.press();
    // The bar's id 2 equals needItem. Opening takes locksCount from 1 to 0, and reaching 0 is what
    // frees the door's body.
    EXPECT_TRUE(lock().isOpen);
    EXPECT_EQ(door().locksCount, 0);
    EXPECT_FALSE(bench.game.component<PhysicsBody>("Door").isKinematic);  // released at once
    EXPECT_FALSE(bench.game.component<PhysicsBody>("Lock").isKinematic);  // the lock drops
    EXPECT_TRUE(bench.game.component<ClipPlayer>("Lock").isPlaying("Fall"));
    EXPECT_TRUE(bench.played("LockSound"));
    // The bar was used up first, yet the hand clip plays: it belongs to the hand position.
    EXPECT_EQ(hands().CurrentItemID, -1);
    EXPECT_TRUE(bench.game.component<ClipPlayer>("Player/Right").isPlaying("Turn"));
}

TEST_F(LockTest, TheWrongItemAtALockDoesNothingAndAnOpenLockNeverCountsItsDoorAgain) {
    hold("Key", 1);
    bench.press();
    EXPECT_FALSE(lock().isOpen);
    EXPECT_EQ(door().locksCount, 1);
    EXPECT_FALSE(bench.played("LockSound"));
    EXPECT_EQ(hands().CurrentItemID, 1);

    // UnlockLock opens the lock without looking at the held item, so the key in the hand does not
    // matter here.
    lock().UnlockLock();
    ASSERT_EQ(door().locksCount, 0);
    hold("Bar", 2);
    lock().removeAfterOpen = false;
    bench.press();  // the lock has dropped out of the ray by now or is open: either way no count
    EXPECT_EQ(door().locksCount, 0);

    // An open lock must leave the count alone; otherwise a repeated call would take it from 0 to
    // -1, or undo another lock's hold on a door with several.
    lock().UnlockLock();  // called again, as an action list may: the door is not counted twice
    EXPECT_EQ(door().locksCount, 0);
}

// removeAfterOpen alone decides whether the item is spent: with it off, the bar still opens the
// lock and stays in the hand as CurrentItemID 2.
TEST_F(LockTest, ALockThatKeepsTheItemLetsItOpenAnotherLockOfTheSameKind) {
    lock().removeAfterOpen = false;
    hold("Bar", 2);
    bench.press();
    EXPECT_TRUE(lock().isOpen);
    EXPECT_EQ(hands().CurrentItemID, 2);
}

// The fields are set by hand to the values a save would hold, and LoadState then brings the scene
// into line with them. Bodies are released and the clip for state 2, OpenB, is played. The count,
// the unlock sound and both onUnlock lists must stay untouched, or loading would repeat what
// happened before the save.
TEST_F(LockTest, RestoredStateReappliesWithoutSoundsOrCounting) {
    lock().isOpen = true;
    door().locksCount = 0;
    door().state = 2;
    lock().LoadState();
    door().LoadState();
    EXPECT_EQ(door().locksCount, 0);
    EXPECT_FALSE(bench.played("LockSound"));
    EXPECT_FALSE(bench.game.component<PhysicsBody>("Lock").isKinematic);
    EXPECT_FALSE(bench.game.component<PhysicsBody>("Door").isKinematic);
    EXPECT_TRUE(clips().isPlaying("OpenB"));
    EXPECT_FALSE(fired("LockOpened"));
    EXPECT_FALSE(fired("DoorUnlocked"));
}

TEST_F(LockTest, OpeningTheLockAndUndoingTheKeyLockFireTheirUnlockEvents) {
    hold("Bar", 2);
    bench.press();
    EXPECT_TRUE(fired("LockOpened"));
    // Opening the last hanging lock does not run the door's own onUnlock list, which belongs to
    // the key lock.
    EXPECT_FALSE(fired("DoorUnlocked"));

    // The fixture cleared the key lock, so it is set again to give UnlockDoor something to undo.
    door().locked = true;
    door().UnlockDoor();  // as the player's key or the enemy does
    EXPECT_TRUE(fired("DoorUnlocked"));
}

}  // namespace
}  // namespace lurk
