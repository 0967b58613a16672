/*
 * Tests what a use press does to items, to the icon and drop button, and to a target that carries
 * several usable components. WorldBench supplies the player, hands and item records, and each test
 * adds its targets along the eye's ray, where the nearest one takes the press. Picking up changes
 * the Inventory's CurrentItemID and CurrentItem together, with -1 and null for empty hands. The
 * trigger test at the end loads its own scene into a plain TestEngine, as it is about walking and
 * needs no ray.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/physics.h"
#include "game/GameControll.h"
#include "player/PlayerController.h"
#include "world/Inventory.h"
#include "world/ItemsDatabase.h"
#include "world/Lock.h"
#include "world/TriggerEvents.h"
#include "world/world_fixture.h"

namespace lurk {
namespace {

// Two items on hooks in front of the eye (kinematic bodies), the nearer one tagged.
const std::string kItems = R"(
  { "name": "Key", "tag": "Use", "position": [0, 0, 1], "layer": 0,
    "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] }, { "type": "PhysicsBody", "isKinematic": true },
                    { "type": "Item", "itemID": 1, "pickupSound": { "name": "Pick", "length": 0.3 } } ] },
  { "name": "Bar", "tag": "Use", "position": [0, 0, 2.5],
    "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] }, { "type": "PhysicsBody", "isKinematic": true },
                    { "type": "Item", "itemID": 2 } ] })";

// The key at 1 m hides the bar at 2.5 m from the ray, so the first press in each test takes the
// key and a later one can reach the bar.
class ItemsTest : public ::testing::Test {
protected:
    Inventory& hands() { return bench.game.component<Inventory>("Player"); }
    bool iconOn() { return bench.game.component<Image>("Icon").enabled(); }
    bool dropButtonOn() { return bench.game.component<Image>("Drop").enabled(); }
    SceneObject& object(const char* path) { return bench.game.object(path); }

    WorldBench bench{kItems};
};

TEST_F(ItemsTest, PickingUpTakesTheItemIntoTheHandItsRecordNames) {
    EXPECT_EQ(hands().CurrentItemID, -1);
    EXPECT_FALSE(dropButtonOn());
    // The icon is already on because the tagged key is in the ray; the drop button waits until
    // something is held.
    EXPECT_TRUE(iconOn());
    bench.press();

    EXPECT_EQ(hands().CurrentItemID, 1);
    EXPECT_EQ(hands().CurrentItem.get(), &object("Key"));
    EXPECT_EQ(object("Key").transform().parent(), &object("Player/Left").transform());  // the first record with id 1
    // A local position of zero puts the item exactly at the hand position it now hangs under.
    EXPECT_EQ(object("Key").transform().localPosition(), vec3(0.0f));
    // Held items are moved to layer 9; dropping the key puts it back on layer 0, as the next test
    // checks.
    EXPECT_EQ(object("Key").layer(), 9);
    EXPECT_TRUE(bench.game.component<PhysicsBody>("Key").isKinematic);
    EXPECT_TRUE(dropButtonOn());
    ASSERT_FALSE(bench.game.engine().audio().played().empty());
    const PlayedSound& pick = bench.game.engine().audio().played().back();
    EXPECT_EQ(pick.clip, "Pick");
    EXPECT_TRUE(pick.atPoint);
    EXPECT_EQ(pick.position, vec3(0.0f));  // at the probe, not at the item
}

// The hands hold one item at a time. Taking the bar first lets go of the key, which loses its
// parent, gets layer 0 back and becomes a moving body, although it hung as a kinematic one in the
// scene. The two items also show that the record picks the hand: the key goes to Left, the bar to
// Right.
TEST_F(ItemsTest, ASecondPickUpDropsTheFirstWhereItIs) {
    bench.press();
    bench.game.step(1);
    ASSERT_EQ(hands().CurrentItemID, 1);
    bench.press();  // the key is in the hand now; the ray reaches the bar

    EXPECT_EQ(hands().CurrentItemID, 2);
    EXPECT_EQ(object("Key").transform().parent(), nullptr);
    EXPECT_EQ(object("Key").layer(), 0);
    EXPECT_FALSE(bench.game.component<PhysicsBody>("Key").isKinematic);  // it falls
    EXPECT_EQ(object("Bar").transform().parent(), &object("Player/Right").transform());
}

TEST_F(ItemsTest, ACatchEmptiesTheHandsAndHidesTheDropButton) {
    bench.press();
    ASSERT_EQ(hands().CurrentItemID, 1);
    auto& player = bench.game.component<PlayerController>("Player");
    player.gameControll = &bench.game.component<GameControll>("Game");
    player.CatchPlayer(1);  // the enemy seizes him in the open
    EXPECT_TRUE(player.locked);
    EXPECT_EQ(hands().CurrentItemID, -1);
    EXPECT_FALSE(hands().CurrentItem);
    EXPECT_FALSE(dropButtonOn());
    // Both calls must accept empty hands, since a catch can empty them before other code asks for
    // a drop or a removal.
    hands().DropItem();  // with empty hands: nothing
    hands().RemoveItem();
    EXPECT_EQ(hands().CurrentItemID, -1);
}

// Unlike a drop, which puts the item back into the scene, RemoveItem destroys it. The hands read
// -1 at once, and the object is looked up a frame later.
TEST_F(ItemsTest, RemovingDestroysTheItemForGood) {
    bench.press();
    hands().RemoveItem();
    EXPECT_EQ(hands().CurrentItemID, -1);
    bench.game.step(1);
    EXPECT_THROW(object("Key"), std::runtime_error);
}

TEST(ItemsHandTest, AnItemWhoseHandPositionDoesNotExistStaysWhereItLiesAndTheLogSaysWhyOnce) {
    WorldBench bench{R"(
      { "name": "Lamp", "tag": "Use", "position": [0, 0, 1],
        "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] }, { "type": "PhysicsBody", "isKinematic": true },
                        { "type": "Item", "itemID": 7 } ] })"};
    // The last value is the hand position. The hands have positions 0 and 1, so 2 is one past the
    // end. Three records are there already, which makes this one Items[3], the index the message
    // gives.
    bench.game.component<ItemsDatabase>("Db").Items.push_back({"Lamp", 7, nullptr, 2});
    const vec3 at = bench.game.object("Lamp").transform().position();
    bench.press();
    bench.game.step(1);
    // The second press meets the same bad record again and must not add a second line to the log.
    bench.press();

    Inventory& hands = bench.game.component<Inventory>("Player");
    EXPECT_EQ(hands.CurrentItemID, -1);
    EXPECT_FALSE(hands.CurrentItem);
    EXPECT_EQ(bench.game.object("Lamp").transform().parent(), nullptr);
    EXPECT_EQ(bench.game.object("Lamp").transform().position(), at);
    EXPECT_EQ(bench.game.object("Lamp").layer(), 0) << "not the held items' layer";
    EXPECT_FALSE(bench.game.component<Image>("Drop").enabled());
    // The log line must match this text exactly, so a change to the wording in Inventory has to be
    // made here as well.
    const std::string why = "Inventory on Player: Lamp (item 7) is not picked up: its record \"Lamp\" (Items[3]) "
                            "names hand position 2, but the hand positions are 0, 1";
    const auto& lines = bench.game.log().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), why), 1) << (lines.empty() ? "" : lines.back());
}

// The icon follows the first thing the ray meets, not the nearest tagged one: a tagged sphere at 2
// m stays hidden behind an untagged wall at 1 m.
TEST(InteractIconTest, ShowsForATaggedTargetWithinTheRayAndAnUntaggedObjectInFrontHidesIt) {
    struct Case {
        const char* name;
        std::string targets;
        bool icon;
    };
    // The two reach cases bracket the ray's length. The sphere at 2.9 m has its near side at 2.85
    // m and is seen; the one at 3.2 m starts at 3.15 m and is not.
    const Case cases[] = {
        {"tagged within reach", R"({ "name": "T", "tag": "Use", "position": [0, 0, 2.9], "components": [ { "type": "SphereCollider", "radius": 0.05 } ] })", true},
        {"tagged beyond reach", R"({ "name": "T", "tag": "Use", "position": [0, 0, 3.2], "components": [ { "type": "SphereCollider", "radius": 0.05 } ] })", false},
        {"untagged in front", R"({ "name": "T", "tag": "Use", "position": [0, 0, 2], "components": [ { "type": "SphereCollider", "radius": 0.1 } ] },
                               { "name": "Wall", "position": [0, 0, 1], "components": [ { "type": "BoxCollider", "size": [1, 1, 0.1] } ] })", false},
        {"on a layer the probe does not see", R"({ "name": "T", "tag": "Use", "layer": 4, "position": [0, 0, 1], "components": [ { "type": "SphereCollider", "radius": 0.1 } ] })", false},
    };
    for (const Case& c : cases) {
        // A new bench for each case keeps one case's targets out of the next; the single frame
        // gives the probe time to set the icon.
        WorldBench bench(c.targets);
        bench.game.step(1);
        EXPECT_EQ(bench.game.component<Image>("Icon").enabled(), c.icon) << c.name;
    }
}

// One press runs one rule. On "Both" the action list sets the slider to 3 and the item is left
// lying. On "ItemAndLock" the item is taken and the lock stays shut.
TEST(UseRuleTest, TheCallEventComesBeforeTheItemAndTheItemBeforeTheLock) {
    WorldBench bench(R"(
      { "name": "Switch", "components": [ { "type": "Slider", "maxValue": 5 } ] },
      { "name": "Both", "tag": "Use", "position": [0, 0, 1],
        "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] },
                        { "type": "Item", "itemID": 1 },
                        { "type": "InteractCallEvent", "interactEvent": [ { "target": "@Switch", "call": "Slider.SetValue", "arg": 3 } ] } ] },
      { "name": "ItemAndLock", "tag": "Use", "position": [0, 0, 2],
        "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] }, { "type": "Item", "itemID": 2 },
                        { "type": "Lock", "needItem": -1 } ] })");
    bench.press();
    EXPECT_EQ(bench.game.component<Slider>("Switch").value(), 3.0f);
    EXPECT_EQ(bench.game.component<Inventory>("Player").CurrentItemID, -1);  // only the action list ran

    // Switching off the object at 1 m clears the ray to the one at 2 m, and the frame after it
    // lets the probe see the change before the next press.
    bench.game.object("Both").setActive(false);
    bench.game.step(1);
    bench.press();
    EXPECT_EQ(bench.game.component<Inventory>("Player").CurrentItemID, 2);  // picked up, not unlocked
    EXPECT_FALSE(bench.game.component<Lock>("ItemAndLock").isOpen);
}

// With locksCount 1, using the door side would play the Try clip. A silent ClipPlayer therefore
// shows that the press ended at the lock, even though the lock refused it.
TEST(UseRuleTest, ALockComesBeforeTheDoorSideOnTheSameTarget) {
    WorldBench bench(R"(
      { "name": "Door", "components": [ { "type": "Door", "animationDoor": "@Door", "tryOpenName": "Try", "locksCount": 1 },
                                        { "type": "ClipPlayer", "clips": [ { "name": "Try", "length": 0.3 } ] } ] },
      { "name": "LockedSide", "tag": "Use", "position": [0, 0, 1],
        "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] },
                        { "type": "Lock", "door": "@Door", "needItem": 7 },
                        { "type": "DoorSiders", "genDoor": "@Door" } ] })");
    bench.press();  // the wrong item (none): the lock rule does nothing, and the side is not tried
    EXPECT_FALSE(bench.game.component<ClipPlayer>("Door").isPlaying());
    EXPECT_FALSE(bench.game.component<Lock>("LockedSide").isOpen);
}

// The player's first entry runs interactEvent once; loading runs OnSaveEvent instead. Each list
// sets its own slider, so the two cannot be mistaken for one another.
TEST(TriggerEventsTest, FiresOnceForThePlayerAndRestoresThroughItsOwnList) {
    TestEngine game;
    game.loadText(R"({ "objects": [
      { "name": "Count", "components": [ { "type": "Slider", "maxValue": 10 } ] },
      { "name": "Restored", "components": [ { "type": "Slider", "maxValue": 10 } ] },
      { "name": "Zone", "position": [0, 1, 5],
        "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] },
                        { "type": "TriggerEvents",
                          "interactEvent": [ { "target": "@Count", "call": "Slider.SetValue", "arg": 1 } ],
                          "OnSaveEvent": [ { "target": "@Restored", "call": "Slider.SetValue", "arg": 1 } ] } ] },
      { "name": "Crate", "position": [0, 1, 0], "components": [ { "type": "CharacterMover", "height": 1, "radius": 0.3 } ] },
      { "name": "Player", "tag": "Player", "position": [3, 1, 0],
        "components": [ { "type": "CharacterMover", "height": 1.8, "radius": 0.3 } ] } ] })");
    game.step(1);
    auto walkThrough = [&game](const char* who) {
        auto& mover = game.component<CharacterMover>(who);
        // 60 frames of 0.2 m make 12 m along Z. A walk from z = 0 passes right through the zone,
        // which spans z 4 to 6 and x -1 to 1.
        for (int i = 0; i < 60; ++i) {
            mover.move(vec3(0, 0, 0.2));
            game.step(1);
        }
    };
    walkThrough("Crate");
    EXPECT_EQ(game.component<Slider>("Count").value(), 0.0f);  // not the player
    // At x = 3 with a radius of 0.3 the mover reaches in only to x = 2.7, well clear of the zone's
    // edge at x = 1.
    walkThrough("Player");  // misses the zone: x = 3
    EXPECT_EQ(game.component<Slider>("Count").value(), 0.0f);
    game.object("Player").transform().setPosition(vec3(0, 1, 0));
    walkThrough("Player");
    EXPECT_EQ(game.component<Slider>("Count").value(), 1.0f);
    // The slider is set back to 0 so that a second firing would show as 1; the player also returns
    // to z = 0, since the last walk left him beyond the zone.
    game.component<Slider>("Count").setValueWithoutNotify(0);
    game.object("Player").transform().setPosition(vec3(0, 1, 0));
    walkThrough("Player");
    EXPECT_EQ(game.component<Slider>("Count").value(), 0.0f);  // a second entry does nothing

    auto& trigger = game.component<TriggerEvents>("Zone");
    trigger.LoadState();
    EXPECT_EQ(game.component<Slider>("Restored").value(), 1.0f);
    EXPECT_EQ(game.component<Slider>("Count").value(), 0.0f);  // never the entry list
}

}  // namespace
}  // namespace lurk
