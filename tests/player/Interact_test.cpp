/*
 * Moves a probe in front of targets and checks which object it picks, what the two HUD texts say
 * and which materials it lights. The probe works frame by frame, so a test sets up doors, locks
 * and held items first, then aims and steps, and only then reads the result. A second group of
 * tests builds its own small scene to check the sphere that helps the ray find objects slightly
 * off centre.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/sdl_input.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "player/Interact.h"
#include "world/Door.h"
#include "world/Inventory.h"
#include "world/Lock.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// The probe's eye at the origin looking along +Z, and one target every 3 m along X, 2 m ahead
// (tests/scenes/player/Probe.json); the eye steps sideways to face each.
class ProbeTest : public ::testing::Test {
public:
    ProbeTest() {
        game.loadFixture("player/Probe.json");
        game.step(1);
    }

    // Only x changes between targets, so the eye stays 2 m in front of each. An empty name moves
    // it to x = 21, where nothing is in view. The step is needed for the probe to look again and
    // rewrite the prompt.
    void lookAt(const std::string& target) {
        const float x = target.empty() ? 21.0f : game.object(target).transform().position().x;
        game.object("Player").transform().setPosition(vec3(x, 0, 0));
        game.step(1);
    }
    // The id is passed separately from the object's name and decides what the item opens: 2 (Bar)
    // fits the padlock and 1 (Key) fits the door.
    void hold(const char* item, int id) { game.component<Inventory>("Player").AddItem(id, game.object(item)); }
    Interact& probe() { return game.component<Interact>("Player/Eye"); }
    Door& door() { return game.component<Door>("Door"); }
    // This text puts the bound key before the action, as in "E  Open"; button() reads the action
    // alone.
    std::string prompt() { return game.component<Text>("Hud/Prompt").text; }
    std::string button() { return game.component<Text>("Hud/Button").text; }

    TestEngine game;
};

struct PromptCase {
    const char* name;
    const char* target;  // empty: nothing in view
    // Null when the target is tested as the scene places it. These functions are written outside
    // the fixture, so the fixture members they use have to be public.
    std::function<void(ProbeTest&)> setUp;
    const char* prompt;
    const char* button;
};

// GoogleTest finds this by its name and prints the case name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const PromptCase& c, std::ostream* out) { *out << c.name; }

class ProbePromptTest : public ProbeTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(ProbePromptTest, NamesWhatInteractWouldDo) {
    // Runs before lookAt, whose frame then builds the prompt from the changed state.
    if (GetParam().setUp) GetParam().setUp(*this);
    lookAt(GetParam().target);
    EXPECT_EQ(prompt(), GetParam().prompt);
    EXPECT_EQ(button(), GetParam().button);
}

// A usable target gives the key, two spaces and the action. A blocked one gives "Locked" in both
// texts, with no key, since pressing it would do nothing there.
INSTANTIATE_TEST_SUITE_P(
    Targets, ProbePromptTest,
    ::testing::Values(
        PromptCase{"ItemWithName", "NamedKey", nullptr, "E  Take the key", "Take the key"},
        PromptCase{"ItemWithoutName", "Thing", nullptr, "E  Take", "Take"},
        PromptCase{"LockWithTheRightItem", "Padlock", [](ProbeTest& t) { t.hold("Bar", 2); },
                   "E  Break the padlock", "Break the padlock"},
        PromptCase{"LockWithTheWrongItem", "Padlock", [](ProbeTest& t) { t.hold("Key", 1); }, "Locked", "Locked"},
        PromptCase{"LockOpen", "Padlock",
                   [](ProbeTest& t) {
                       // The right item is in hand, so the empty prompt can only come from the
                       // lock being open.
                       t.hold("Bar", 2);
                       t.game.component<Lock>("Padlock").isOpen = true;
                   },
                   "", ""},
        PromptCase{"DoorLockedWithoutItsKey", "Door", [](ProbeTest& t) { t.hold("Bar", 2); }, "Locked", "Locked"},
        PromptCase{"DoorLockedWithItsKey", "Door", [](ProbeTest& t) { t.hold("Key", 1); }, "E  Unlock", "Unlock"},
        PromptCase{"DoorHeldByALock", "Door",
                   [](ProbeTest& t) {
                       // The door's own lock is off, yet one remaining external lock is enough to
                       // keep it "Locked".
                       t.door().locked = false;
                       t.door().locksCount = 1;
                   },
                   "Locked", "Locked"},
        PromptCase{"DoorOpen", "Door",
                   [](ProbeTest& t) {
                       t.door().locked = false;
                       t.door().state = 1;
                   },
                   "E  Close", "Close"},
        PromptCase{"DoorClosed", "Door", [](ProbeTest& t) { t.door().locked = false; }, "E  Open", "Open"},
        PromptCase{"CallEventBeforeItem", "Bed", nullptr, "E  Hide", "Hide"},
        PromptCase{"CallEventByDefault", "Switch", nullptr, "E  Use", "Use"},
        PromptCase{"Untagged", "Crate", nullptr, "", ""},
        PromptCase{"Nothing", "", nullptr, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProbeTest, ThePromptNamesTheFirstKeyTheControlMapBindsToInteract) {
    // A locked door's prompt names no key, so the door is unlocked to make the binding visible.
    door().locked = false;
    game.script("");  // the scripted source reads the desktop defaults, as the window does
    lookAt("Door");
    EXPECT_EQ(prompt(), "E  Open");

    // Replaces the input source with one built from the given JSON, then runs a frame so that the
    // prompt is rewritten. ASSERT_TRUE returns from the lambda alone, which therefore has to
    // return void.
    const auto remap = [&](const std::string& controlsJson) {
        std::vector<std::string> problems;
        ControlMap controls = parseControls(controlsJson, "controls.json", problems);
        ASSERT_TRUE(problems.empty());
        game.engine().input().setSource(std::make_unique<SdlInput>(controls, [] { return vec2(1280, 720); }));
        game.step(1);
    };
    // The mouse button comes first but is not a key, so the prompt skips it and names F.
    remap(R"({ "Interact": ["Mouse Left", "F", "Pad A"] })");
    EXPECT_EQ(prompt(), "F  Open");
    // The prompt shows the character on the key, not the binding's name "Digit1".
    remap(R"({ "Interact": ["Digit1"] })");
    EXPECT_EQ(prompt(), "1  Open");
    remap(R"({ "Interact": ["Pad A", "Mouse Left"] })");  // no key: the first binding
    EXPECT_EQ(prompt(), "Pad A  Open");
}

TEST_F(ProbeTest, TheTargetIsLitUntilTheViewLeavesItOrTheProbeGoes) {
    const vec3 highlight = probe().highlight;
    // The emissions that the scene gives NamedKey and its child Look. Both are nonzero and
    // different, so a restore that cleared them or mixed them up would show.
    const vec3 own{0.01f, 0.02f, 0.03f}, child{0.3f, 0.2f, 0.1f};
    Material& key = game.component<MeshRenderer>("NamedKey").material;
    Material& keyLook = game.component<MeshRenderer>("NamedKey/Look").material;
    Material& thing = game.component<MeshRenderer>("Thing").material;
    Material& door = game.component<MeshRenderer>("Door/Panel").material;
    lookAt("NamedKey");
    // The highlight is added to the material's own emission, and the target's children are lit
    // too.
    EXPECT_EQ(key.emission, own + highlight);
    EXPECT_EQ(keyLook.emission, child + highlight);

    lookAt("Thing");
    // An exact comparison: adding the highlight and subtracting it again in floats could leave a
    // rounding error.
    EXPECT_EQ(key.emission, own);  // exactly as it was
    EXPECT_EQ(keyLook.emission, child);
    EXPECT_EQ(thing.emission, highlight);

    lookAt("Door");  // a door side lights the door it works
    EXPECT_EQ(door.emission, highlight);
    EXPECT_EQ(thing.emission, vec3(0.0f));

    // No frame is run before the checks, so switching the probe off must itself put out the light
    // and clear the prompt.
    game.object("Player/Eye").setActive(false);
    EXPECT_EQ(door.emission, vec3(0.0f));
    EXPECT_EQ(prompt(), "");

    game.object("Player/Eye").setActive(true);
    lookAt("NamedKey");
    // The press is timed one frame ahead, so the first of the two steps below handles it and the
    // second looks again with the key in hand.
    const double next = game.engine().time().preciseRealTime() + game.dt;
    game.script(std::to_string(next) + " press Interact\n");
    game.step(2);  // picked up, then out of the ray in the hand
    EXPECT_EQ(game.component<Inventory>("Player").CurrentItemID, 1);
    EXPECT_EQ(key.emission, own);
    EXPECT_EQ(keyLook.emission, child);
}

// The eye at 1.6 m looks down at the floor 1.2 m ahead; a dropped key lies 0.2 m to the right of
// where the ray meets the floor.
std::string floorScene(float assistRadius, const std::string& wall) {
    // The floor's top is at y = 0. From (0, 1.6, 0) to (0, 0, 1.2) the ray is 2 m long, within the
    // 2.5 m reach. The key spans x 0.1 to 0.3, so the ray at x = 0 misses it by 0.1 m, while a
    // sphere of radius 0.25 touches it before reaching the floor.
    return R"({ "objects": [
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] },
      { "name": "Key", "tag": "Use", "position": [0.2, 0.1, 1.2],
        "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] }, { "type": "Item", "itemID": 1 } ] },
      { "name": "Eye", "position": [0, 1.6, 0],
        "components": [ { "type": "Interact", "rayDistance": 2.5, "interactTag": "Use", "interactLayers": ["Default"],
                          "assistRadius": )" +
           std::to_string(assistRadius) + " } ] }" + (wall.empty() ? "" : ",\n" + wall) + "\n] }";
}

struct AssistCase {
    const char* name;
    float radius;
    // JSON for one more scene object, or empty for none; floorScene adds the comma.
    const char* wall;
    bool takesTheKey;
};

void PrintTo(const AssistCase& c, std::ostream* out) { *out << c.name; }

class ProbeAssistTest : public ::testing::TestWithParam<AssistCase> {};

TEST_P(ProbeAssistTest, ASphereAlongTheRayFindsAKeyOffCentreUnlessSomethingHidesIt) {
    TestEngine game;
    game.loadText(floorScene(GetParam().radius, GetParam().wall));
    // Aimed before the step, because the probe picks its target during the frame.
    game.object("Eye").transform().lookAt(vec3(0, 0, 1.2f));
    game.step(1);
    SceneObject* target = game.component<Interact>("Eye").target();
    EXPECT_EQ(target, GetParam().takesTheKey ? &game.object("Key") : nullptr);
}

// The halfway wall stands at z = 0.6, where the ray is at y = 0.8, well inside the wall's 0 to 2 m
// height. The near wall's face is at z = 0.075, closer to the eye than the sphere's radius of
// 0.25.
INSTANTIATE_TEST_SUITE_P(
    Floor, ProbeAssistTest,
    ::testing::Values(
        AssistCase{"PlainRayMisses", 0.0f, "", false},
        AssistCase{"SphereTakesIt", 0.25f, "", true},
        AssistCase{"WallHalfwayHidesIt", 0.25f,
                   R"({ "name": "Wall", "position": [0, 1, 0.6], "components": [ { "type": "BoxCollider", "size": [2, 2, 0.05] } ] })",
                   false},
        // The sphere starts overlapping this one and would pass through it; the ray does not.
        AssistCase{"WallAgainstTheEyeHidesIt", 0.25f,
                   R"({ "name": "Wall", "position": [0, 1, 0.1], "components": [ { "type": "BoxCollider", "size": [2, 2, 0.05] } ] })",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lurk
