/*
 * Loads scene texts through a TestEngine and checks the ContentError raised when one is wrong.
 * CameraRig and Glow are registered as component types, so the texts can set fields of several
 * kinds and refer to objects, components, templates and operations. playerScene wraps a few keys
 * in a complete scene, and loadError turns the outcome of a load into a string that can be
 * compared. The tests check the exact wording, then that several problems are listed together,
 * then that odd or very deep documents end in an error, and last that a failed load leaves the
 * running scene as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/content_error.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// The component type that CameraRig.glow asks for. The cases refer to a Lamp that exists but
// carries no Glow, which must give a different message from an object that is not there. It
// describes no operation, so "Glow.Flicker" in an action list is unknown.
class Glow : public Component {
public:
    static void describe(Describe<Glow>& d) { d.field("strength", &Glow::strength); }
    float strength = 1.0f;
};

// A field of every kind a scene file sets, and two operations for action lists.
class CameraRig : public Component {
public:
    // The "no such field" message lists the fields in the order of these calls, so adding,
    // renaming or moving a field changes the text a case expects. Operations added with method()
    // do not appear in that list.
    static void describe(Describe<CameraRig>& d) {
        d.field("mouseSensetivity", &CameraRig::mouseSensetivity)
            .field("lives", &CameraRig::lives)
            .field("steady", &CameraRig::steady)
            .field("offset", &CameraRig::offset)
            .field("target", &CameraRig::target)
            .field("glow", &CameraRig::glow)
            .field("spawn", &CameraRig::spawn)
            .field("onShake", &CameraRig::onShake)
            .method("Shake", &CameraRig::shake)
            .method("Reset", &CameraRig::reset);
    }
    // This spelling is the key a scene file has to use. A case writes "mouseSensitivity" instead
    // and expects it to be refused with the list of known fields.
    float mouseSensetivity = 50.0f;
    int lives = 3;
    bool steady = false;
    vec3 offset{0.0f};
    Ref<SceneObject> target;
    Ref<Glow> glow;
    // Set from a template name written as "#Name". A name that matches no template is a load
    // error, so it is not quietly left null.
    const ObjectTemplate* spawn = nullptr;
    ActionList onShake;
    // Not described, so a scene file cannot set it. It counts the frames this one instance has
    // lived through, which lets the last test tell a surviving rig from a new one.
    int frames = 0;

    // Leaves a trace in the log when a rig's create hook runs. The last test relies on it to show
    // that a refused scene never got that far.
    void onCreate() override { log().write("rig created in " + scene().name()); }
    void onFrame() override { ++frames; }
    // The int parameter is what makes "arg": "hard" an error. The body can stay empty because the
    // tests check how the call is read from the file, not what it does.
    void shake(int) {}
    // Takes no argument, so giving one is an error even though the target and the operation are
    // both right.
    void reset() {}
};

// A lamp, and a player whose camera has a rig with `rigFields` and whose own keys are `playerKeys`.
std::string playerScene(const std::string& rigFields, const std::string& playerKeys = "") {
    // The two pieces follow different comma rules. playerKeys is pasted between the name and the
    // children, so it must be empty or end in a comma, as in "scale": 2, with the comma included.
    // rigFields must come without a leading comma, because one is added here when it is not empty:
    // "lives": 5 gives {"type": "CameraRig", "lives": 5}.
    return R"({"objects": [{"name": "Lamp"}, {"name": "Player", )" + playerKeys +
           R"("children": [{"name": "Camera", "components": [{"type": "CameraRig")" +
           (rigFields.empty() ? "" : ", " + rigFields) + "}]}]}]}";
}

class SceneFileErrorsTest : public ::testing::Test {
protected:
    // The types must be known before a text is loaded, since a component is found by its "type"
    // string. Without this, CameraRig would be reported as an unknown component type, as
    // "CameraRigg" is in one case.
    SceneFileErrorsTest() {
        game.engine().registry().add<Glow>("Glow");
        game.engine().registry().add<CameraRig>("CameraRig");
    }
    // The ContentError's message, or what else happened.
    std::string loadError(const std::string& text) {
        try {
            // No file name is passed here, and the expected messages start with "Fixture.json".
            // The last test passes a name of its own.
            game.loadText(text);
        } catch (const ContentError& e) {
            return e.what();
        } catch (const std::exception& e) {
            // The prefix keeps an exception of another kind from matching an expected message,
            // even if its text were the same.
            return std::string("not a ContentError: ") + e.what();
        }
        // Equals no expected message, so a bad file that is accepted shows up as a plain
        // difference.
        return "loaded";
    }
    TestEngine game;
};

// A message runs from the outside in: file, path of the object, component and field, what was
// expected, what was found. Plain values are quoted as written, while lists and objects are named
// by kind only. An object without a name is given by its place, as in Player/children[0], and one
// inside a template by the template's name, as in #Ghost:Ghost.
TEST_F(SceneFileErrorsTest, EachProblemNamesTheFileTheObjectTheFieldAndWhatWasExpected) {
    const struct {
        // Each text holds one mistake, because a second one would add a line to the message.
        // Several sit just beyond a limit: 3000000000 is a whole number but exceeds the 2147483647
        // of a 32-bit int, 1e39 is a valid double but exceeds a float's 3.4e38 or so, and 300
        // nested lists exceed the 200 levels allowed.
        std::string text;
        // Compared in full, so a change of wording in the loader has to be made here too. Byte
        // positions count from 1: {"objects": [ is 13 bytes long and breaks off, so the error is
        // at byte 14, and an empty text fails at byte 1.
        std::string message;
    } cases[] = {
        // Field values.
        {playerScene(R"("mouseSensetivity": "fast")"),
         R"(Fixture.json: Player/Camera: CameraRig.mouseSensetivity: expected a number, got "fast")"},
        {playerScene(R"("mouseSensetivity": 1e39)"),
         "Fixture.json: Player/Camera: CameraRig.mouseSensetivity: expected a number within a float's range, got 1e+39"},
        {playerScene(R"("lives": 2.5)"), "Fixture.json: Player/Camera: CameraRig.lives: expected an integer, got 2.5"},
        {playerScene(R"("lives": 3000000000)"),
         "Fixture.json: Player/Camera: CameraRig.lives: expected an integer, got 3000000000"},
        {playerScene(R"("lives": 18446744073709551615)"),
         "Fixture.json: Player/Camera: CameraRig.lives: expected an integer, got 18446744073709551615"},
        {playerScene(R"("steady": 1)"), "Fixture.json: Player/Camera: CameraRig.steady: expected true or false, got 1"},
        {playerScene(R"("offset": [1, 2])"),
         "Fixture.json: Player/Camera: CameraRig.offset: expected a list of 3 numbers, got a list"},
        {playerScene(R"("mouseSensitivity": 3)"),
         "Fixture.json: Player/Camera: CameraRig.mouseSensitivity: no such field (CameraRig has mouseSensetivity, "
         "lives, steady, offset, target, glow, spawn, onShake)"},
        {R"({"objects": [{"name": "Wall", "components": [{"type": "MeshRenderer", "material": {"textureScale": [0, 1]}}]}]})",
         "Fixture.json: Wall: MeshRenderer.material.textureScale: expected two finite numbers other than 0, got a list"},
        {R"({"objects": [{"name": "Wall", "components": [{"type": "MeshRenderer", "material": {"textureMetres": -2}}]}]})",
         "Fixture.json: Wall: MeshRenderer.material.textureMetres: expected 0 (off) or more metres, got -2"},
        // References.
        {playerScene(R"("target": "@Nope")"), R"(Fixture.json: Player/Camera: CameraRig.target: no object at "@Nope")"},
        {playerScene(R"("target": "@Player/Nope")"),
         R"(Fixture.json: Player/Camera: CameraRig.target: no object at "@Player/Nope")"},
        {playerScene(R"("target": "Lamp")"),
         R"(Fixture.json: Player/Camera: CameraRig.target: expected an object path ("@Parent/Child") or null, got "Lamp")"},
        {playerScene(R"("glow": "@Lamp")"),
         R"(Fixture.json: Player/Camera: CameraRig.glow: expected an object with a Glow, but "@Lamp" has none)"},
        {playerScene(R"("spawn": "#Ghost")"), R"(Fixture.json: Player/Camera: CameraRig.spawn: no template "#Ghost")"},
        // Action lists.
        {playerScene(R"("onShake": [{"target": "@Lamp", "call": "Glow.Flicker"}])"),
         R"(Fixture.json: Player/Camera: CameraRig.onShake[0]: unknown operation "Glow.Flicker" (expected "Type.Operation" or "SetActive"))"},
        {playerScene(R"("onShake": [{"target": "@Player/Camera", "call": "CameraRig.Shake", "arg": "hard"}])"),
         R"(Fixture.json: Player/Camera: CameraRig.onShake[0]: expected an integer, got "hard")"},
        {playerScene(R"("onShake": [{"target": "@Lamp", "call": "CameraRig.Reset"}])"),
         R"(Fixture.json: Player/Camera: CameraRig.onShake[0]: expected an object with a CameraRig, but "@Lamp" has none)"},
        {playerScene(R"("onShake": [{"target": "@Player/Camera", "call": "CameraRig.Reset", "arg": 1}])"),
         "Fixture.json: Player/Camera: CameraRig.onShake[0]: CameraRig.Reset takes no argument"},
        {playerScene(R"("onShake": [{"target": "@Lamp", "call": "SetActive", "arg": "yes"}])"),
         R"(Fixture.json: Player/Camera: CameraRig.onShake[0]: expected true or false, got "yes")"},
        {playerScene(R"("onShake": [{"target": "@Gone", "call": "SetActive", "arg": true}])"),
         R"(Fixture.json: Player/Camera: CameraRig.onShake[0]: no object at "@Gone")"},
        // Components and objects.
        {R"({"objects": [{"name": "Player", "children": [{"name": "Camera", "components": [{"type": "CameraRigg"}]}]}]})",
         R"(Fixture.json: Player/Camera: components[0].type: unknown component type "CameraRigg")"},
        {R"({"objects": [{"name": "Player", "components": [{"lives": 3}]}]})",
         R"(Fixture.json: Player: components[0]: expected a component {"type": "TypeName", ...}, got an object)"},
        {playerScene("", R"("posiiton": [0, 1, 0], )"),
         "Fixture.json: Player: posiiton: unknown key (expected name, tag, layer, active, position, rotation, scale, "
         "template, components or children)"},
        {playerScene("", R"("position": "up", )"),
         R"(Fixture.json: Player: position: expected a list of 3 numbers, got "up")"},
        {playerScene("", R"("layer": 40, )"), "Fixture.json: Player: layer: expected a layer from 0 to 31, got 40"},
        {playerScene("", R"("template": "#Nope", )"), R"(Fixture.json: Player: template: no template "#Nope")"},
        {R"({"objects": [{"name": "Player", "children": [{"tag": "x"}]}]})",
         "Fixture.json: Player/children[0]: name: expected a non-empty string, got null"},
        // Templates are checked at load, copied or not.
        {R"({"templates": {"Ghost": {"name": "Ghost", "components": [{"type": "CameraRig", "lives": "many"}]}}})",
         R"(Fixture.json: #Ghost:Ghost: CameraRig.lives: expected an integer, got "many")"},
        // The document.
        {R"({"objectz": []})", "Fixture.json: (scene): objectz: unknown key (expected settings, templates or objects)"},
        {R"({"objects": {}})", "Fixture.json: (scene): objects: expected a list of objects, got an object"},
        {"[1, 2]", R"(Fixture.json: (scene): expected a scene object {"objects": [...]}, got a list)"},
        {R"({"objects": [)", "Fixture.json: not valid JSON (at byte 14)"},
        {playerScene(R"("target": )" + std::string(300, '[') + std::string(300, ']')),
         "Fixture.json: nests deeper than 200 levels"},
        {"", "Fixture.json: not valid JSON (at byte 1)"},
    };
    // The cases share one engine, so a failed load must also leave it able to take the next text.
    for (const auto& c : cases) {
        EXPECT_EQ(loadError(c.text), c.message) << c.text;
    }
}

TEST_F(SceneFileErrorsTest, EveryProblemOfAFileIsListedOneALine) {
    // Loading goes on after the first problem. Player's own key is reported before its child
    // Camera, though "scale" is the second argument here, and the three rig fields follow in the
    // order they are written. Lines are joined by a line break with none after the last.
    EXPECT_EQ(loadError(playerScene(R"("lives": "x", "steady": "y", "target": "@Nope")", R"("scale": 2, )")),
              "Fixture.json: Player: scale: expected a list of 3 numbers, got 2\n"
              "Fixture.json: Player/Camera: CameraRig.lives: expected an integer, got \"x\"\n"
              "Fixture.json: Player/Camera: CameraRig.steady: expected true or false, got \"y\"\n"
              "Fixture.json: Player/Camera: CameraRig.target: no object at \"@Nope\"");
}

// Only the start of the message is checked, since the wording for these texts is not fixed. That
// is still enough to fail on "loaded" and on an exception of another kind, and a crash would end
// the test program.
TEST_F(SceneFileErrorsTest, OddDocumentsAreErrorsNeverCrashes) {
    const std::string deepChildren = [] {
        // Well-formed JSON on purpose, so that its depth is the only thing wrong with it. Code
        // that calls itself once per level could run out of stack here.
        std::string text = R"({"objects": [)";
        for (int i = 0; i < 100000; ++i) {
            // Opens an object and a list, so each round adds two levels: 100000 rounds give
            // 200000, far above the limit of 200.
            text += R"({"name": "n", "children": [)";
        }
        for (int i = 0; i < 100000; ++i) {
            text += "]}";
        }
        // Closes the outer "objects" list and the scene object opened at the start.
        return text + "]}";
    }();
    // Mostly values of the wrong kind at each place where the loader expects a list, an object or
    // a string. The "Loop" template is different: its child is made from the template itself, so
    // copying it without a check would never end.
    const std::string texts[] = {
        "null",
        "42",
        R"("objects")",
        R"({"objects": [null, 1, "x", []]})",
        R"({"objects": [{"name": ""}]})",
        R"({"objects": [{"name": "A", "components": {}}]})",
        R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [1, {"type": 3}]}]}]})",
        R"({"objects": [{"name": "A", "children": {}}]})",
        R"({"settings": 3})",
        R"({"templates": []})",
        R"({"templates": {"T": 5}})",
        R"({"templates": {"Loop": {"name": "L", "children": [{"name": "C", "template": "#Loop"}]}}})",
        R"({"objects": [{"name": "A", "template": 7}]})",
        playerScene(R"("onShake": [3, {"target": "@Lamp"}, {"target": "@Lamp", "call": "SetActive", "extra": 1}])"),
        playerScene(R"("onShake": [{"target": null, "call": "SetActive", "arg": true}])"),
        playerScene(R"("offset": [1, "2", 3], "target": 5, "glow": [], "spawn": "Ghost")"),
        deepChildren,
        playerScene(R"("offset": )" + std::string(100000, '[') + std::string(100000, ']')),
    };
    for (const std::string& text : texts) {
        const std::string error = loadError(text);
        // rfind with position 0 tests only the start of the string and gives 0 when the prefix is
        // there. The output is cut short because two of the texts are longer than 200000
        // characters.
        EXPECT_EQ(error.rfind("Fixture.json: ", 0), 0u) << text.substr(0, 200) << "\n -> " << error.substr(0, 300);
    }
}

TEST_F(SceneFileErrorsTest, AFailedLoadKeepsThePreviousSceneRunning) {
    game.loadText(playerScene(R"("lives": 5)"), "Good.json");
    game.step(3);
    // Kept so that the scene can be compared by address afterwards: an equal scene built anew
    // would not pass.
    Scene* const before = &game.scene();
    // Drops the line the good rig wrote when it was created. It has to happen before the bad load,
    // so that anything found in the log later comes from that load.
    game.log().clear();

    EXPECT_THROW(game.engine().loadSceneText(playerScene(R"("lives": "five")"), "Bad.json"), ContentError);
    EXPECT_EQ(&game.scene(), before);
    EXPECT_EQ(game.engine().scenes().activeName(), "Good");
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(game.log().lines().empty()) << "no hook of the bad scene ran: " << game.log().lines().front();
    game.step(2);
    auto& rig = game.component<CameraRig>("Player/Camera");
    EXPECT_EQ(rig.lives, 5);
    // Three steps before the failed load and two after it. A rig created again in between would
    // have counted two at most.
    EXPECT_EQ(rig.frames, 5);
    // The time since the load covers all five steps. A clock restarted by the failed load would
    // have covered only the last two.
    EXPECT_NEAR(game.engine().time().sinceLevelLoad(), 0.1f, 1e-6f);
}

}  // namespace
}  // namespace lurk
