/*
 * Checks how physics components are read from scene text, and which mistakes stop a load. Two
 * helpers do the groundwork: one wraps a component's JSON in a scene with a single object named
 * Thing, the other loads a scene and hands back the message if the content is refused. Bad sizes
 * and bad layer masks are refused with an error naming the object and field, whereas a broken mesh
 * lets the load finish and is reported in the log.
 */
#include <gtest/gtest.h>

#include "platform/content_error.h"
#include "platform/physics.h"
#include "recorder.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Only ContentError is turned into a message. Another kind of exception passes through and fails
// the test that called this.
std::string loadError(TestEngine& game, const std::string& scene) {
    try {
        game.loadText(scene);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

// The component is pasted in unchecked, so it must be a complete JSON object. Errors then name the
// object as "Thing", which the expected messages rely on.
std::string oneComponent(const std::string& component) {
    return R"({"objects": [{"name": "Thing", "components": [)" + component + "]}]}";
}

// One bad axis is enough to refuse a box, as [1, 0, 1] shows. The error gives the file, the object
// and the field, in that order.
TEST(PhysicsContentTest, SizesOfZeroOrBelowAreRefusedNamingTheObjectAndField) {
    const char* cases[][2] = {
        {R"({"type": "BoxCollider", "size": [1, 0, 1]})", "BoxCollider.size"},
        {R"({"type": "SphereCollider", "radius": 0})", "SphereCollider.radius"},
        {R"({"type": "CapsuleCollider", "height": -1})", "CapsuleCollider.height"},
        {R"({"type": "CharacterMover", "radius": 0})", "CharacterMover.radius"},
        {R"({"type": "CharacterMover", "height": -2})", "CharacterMover.height"},
        {R"({"type": "PhysicsBody", "mass": 0})", "PhysicsBody.mass"},
    };
    for (const auto& [component, field] : cases) {
        SCOPED_TRACE(component);
        TestEngine game;
        const std::string error = loadError(game, oneComponent(component));
        EXPECT_NE(error.find(std::string("Fixture.json: Thing: ") + field + ": expected a size above 0"),
                  std::string::npos)
            << error;
    }
}

TEST(PhysicsContentTest, LayerMasksReadNumbersAndNamesFromTheContentSettings) {
    // The layer names come from the settings in this content folder, so the engine is built on it
    // rather than on the defaults.
    TestEngine game(sourceDir() / "tests/scenes/physics/content");
    // The type must be registered before the first load that names it. It stays known to this
    // engine through the loads that follow.
    registerRecorder(game.engine());
    struct Case {
        const char* mask;
        uint32_t bits;
    };
    // A bare number is the mask itself, so 5 means layers 0 and 2, and -1 sets all 32 bits. In a
    // list, a number is a layer index instead: [0, "Water", "Enemies"] sets bits 0, 4 and 8, which
    // makes 1 + 16 + 256 = 273.
    for (const Case& c : {Case{"5", 5u}, Case{"-1", ~0u}, Case{R"([0, "Water", "Enemies"])", 1u | 1u << 4 | 1u << 8},
                          Case{R"(["Ignore Raycast", "Doors", 31])", 1u << 2 | 1u << 9 | 1u << 31}, Case{"[]", 0u}}) {
        SCOPED_TRACE(c.mask);
        game.loadText(oneComponent(std::string(R"({"type": "Recorder", "mask": )") + c.mask + "}"));
        EXPECT_EQ(game.component<Recorder>("Thing").mask.bits, c.bits);
    }
    EXPECT_EQ(game.engine().physics().layerNamed("Enemies"), 8);
    EXPECT_EQ(game.engine().physics().layerNamed("UI"), 5);
    EXPECT_EQ(game.engine().physics().layerNamed("Nope"), -1);

    const std::string unknown = loadError(game, oneComponent(R"({"type": "Recorder", "mask": ["Water", "Nope"]})"));
    EXPECT_NE(unknown.find(R"(Fixture.json: Thing: Recorder.mask[1]: unknown layer "Nope")"), std::string::npos) << unknown;
    // A name has to stand in a list, layer indices end at 31, a bare mask has to fit in 32 bits
    // (4294967296 is 2^32), and a list entry has to be a number or a name.
    for (const char* bad : {R"("Water")", "[32]", "4294967296", R"([true])"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(loadError(game, oneComponent(std::string(R"({"type": "Recorder", "mask": )") + bad + "}")), "");
    }
}

TEST(PhysicsContentTest, ABrokenMeshIsReportedAndCollidesWithNothing) {
    TestEngine game;
    game.loadText(oneComponent(R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
                                   "triangles": [0, 1, 3]})"));
    // With three vertices the valid indices are 0 to 2, so the triangle is unusable. The ray would
    // pass through it otherwise: x + z = 0.4 is within the sloping edge at x + z = 1.
    EXPECT_FALSE(game.engine().physics().raycast(vec3(0.2f, 1, 0.2f), -kUp));
    EXPECT_TRUE(game.log().contains("MeshCollider on Thing: triangles[2]: vertex 3 does not exist (3 vertices)"));

    game.loadText(oneComponent(R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
                                   "triangles": [0, 1, 2]})"));
    const auto down = game.engine().physics().raycast(vec3(0.2f, 1, 0.2f), -kUp);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->distance, 1.0f, 1e-4f);
    const auto up = game.engine().physics().raycast(vec3(0.2f, -1, 0.2f), kUp);  // meshes are two-sided
    ASSERT_TRUE(up);
    // The normal faces the side the ray came from, so from below it points down.
    EXPECT_NEAR(up->normal.y, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace lurk
