#include <gtest/gtest.h>

#include "engine/render/gl_fixture.h"
#include "platform/animation.h"
#include "platform/render.h"

namespace lurk {
namespace {

// The test rig of tests/scenes/model/content, drawn through the real renderer.
class ModelRenderTest : public GlFixture {
protected:
    ModelRenderTest() : GlFixture(sourceDir() / "tests" / "scenes" / "model" / "content") {}

    // The rig at the origin with its Bend clip, seen from 3 m along +X at the height of its
    // joint (1 m), looking along -X: the picture's right is +Z, its middle row 1 m up.
    void loadRig(const std::string& render = "{}") {
        load(camera("", "View", R"("position": [3, 1, 0], "rotation": [0, -90, 0])") +
                 R"(, { "name": "Thing", "components": [ { "type": "Model", "model": "TestRig" },
                      { "type": "ClipPlayer", "clips": ["model:TestRig#Bend"] } ] })",
             render);
    }
    // Every mesh of the model drawn plain white, so the picture is its silhouette.
    void whiteSilhouette() {
        for (MeshRenderer* r : game_.object("Thing/Rig/Column").getComponents<MeshRenderer>()) {
            r->material = Material{};
            r->material.shader = "unlit";
        }
    }
    // The pixel of a point on the plane x = 0, in metres: y up from the floor, z to the right.
    static glm::ivec2 pixelOf(float y, float z) {
        const float perMetre = kSize / 2 / (3.0f * std::tan(glm::radians(30.0f)));
        return {static_cast<int>(kSize / 2 + z * perMetre), static_cast<int>(kSize / 2 - (y - 1.0f) * perMetre)};
    }
    static bool white(const std::vector<uint8_t>& picture, glm::ivec2 p) {
        return near(at(picture, p.x, p.y), {255, 255, 255}, 8);
    }
};

// The column stands straight at bind time; bent by its clip, the vertex shader moves its top
// half out along +Z, level with the joint.
TEST_F(ModelRenderTest, TheVertexShaderSkinsTheColumnWhereItsJointsPutIt) {
    loadRig();
    whiteSilhouette();
    auto picture = draw();
    EXPECT_TRUE(white(picture, pixelOf(1.8f, 0.0f)));   // the top, straight up
    EXPECT_TRUE(white(picture, pixelOf(0.3f, 0.0f)));   // the foot
    EXPECT_FALSE(white(picture, pixelOf(1.0f, 0.8f)));  // nothing out to the side
    EXPECT_FALSE(white(picture, pixelOf(1.0f, -0.8f)));

    game_.component<ClipPlayer>("Thing").play("TestRig#Bend");
    game_.runFor(1.2);  // past the clip's end: it holds the quarter turn
    picture = draw();
    EXPECT_FALSE(white(picture, pixelOf(1.8f, 0.0f)));
    EXPECT_TRUE(white(picture, pixelOf(0.3f, 0.0f)));  // Root's half stays
    EXPECT_TRUE(white(picture, pixelOf(1.0f, 0.8f)));  // Tip's half reaches out
    EXPECT_FALSE(white(picture, pixelOf(1.0f, -0.8f)));
}

// A light from +X, turned 30 degrees towards -Z, throws the column's shadow on a wall 1 m behind
// it, 0.58 m to the left of it as the camera sees it. Bent, the column's top half leaves the
// top of that shadow and casts its own, level with the joint, along the wall to the right of
// it: the shadow is drawn from the pose, not from the mesh as it was bound.
TEST_F(ModelRenderTest, ABentPoseCastsTheShadowOfItsPose) {
    load(camera("", "View", R"("position": [3, 1, 0], "rotation": [0, -90, 0])") +
             R"(, { "name": "Thing", "components": [ { "type": "Model", "model": "TestRig" },
                  { "type": "ClipPlayer", "clips": ["model:TestRig#Bend"] } ] },
                { "name": "Sun", "rotation": [0, -120, 0], "components": [
                  { "type": "Light", "lightType": "directional", "intensity": 1, "shadows": true } ] }, )" +
             mesh("Wall", R"({ "color": [1, 1, 1, 1] })", R"("position": [-1, 1, 0], "rotation": [0, -90, 0], "scale": [4, 4, 1])",
                  "quad"),
         R"({ "ambientLight": [0.05, 0.05, 0.05] })");
    // A point of the wall (x = -1), y up and z to the right, 4 m from the camera.
    const auto wall = [](float y, float z) {
        const float perMetre = kSize / 2 / (4.0f * std::tan(glm::radians(30.0f)));
        return glm::ivec2(static_cast<int>(kSize / 2 + z * perMetre), static_cast<int>(kSize / 2 - (y - 1.0f) * perMetre));
    };
    const auto dark = [&](const std::vector<uint8_t>& picture, float y, float z) {
        const glm::ivec2 p = wall(y, z);
        return at(picture, p.x, p.y).r < 60;
    };
    auto picture = draw();
    EXPECT_TRUE(dark(picture, 1.6f, -0.58f)) << "the straight column's shadow reaches up the wall";
    EXPECT_FALSE(dark(picture, 1.0f, -0.3f)) << "nothing shadows the wall right of that";

    game_.component<ClipPlayer>("Thing").play("TestRig#Bend");
    game_.runFor(1.2);
    picture = draw();
    EXPECT_FALSE(dark(picture, 1.6f, -0.58f)) << "the bent top half no longer shadows high up";
    EXPECT_TRUE(dark(picture, 0.4f, -0.58f)) << "the lower half's shadow stays";
    EXPECT_TRUE(dark(picture, 1.0f, -0.3f)) << "the bent half shadows the wall right of it";
}

// Under a white ambient light of 1 a lit surface shows its own colour: the plate its base colour
// (0.5, 0.25, 0.125 linear in the file, drawn as the sRGB 188, 137, 99), the column its checker
// image with its emission added.
TEST_F(ModelRenderTest, MaterialsDrawTheirColoursImagesAndEmission) {
    load(camera("", "View", R"("position": [-1.5, 3, 0], "rotation": [90, 0, 0])") +
             R"(, { "name": "Thing", "components": [ { "type": "Model", "model": "TestRig" } ] })",
         R"({ "ambientLight": [1, 1, 1] })");
    EXPECT_TRUE(near(centre(draw()), {188, 137, 99}, 3));

    // A fifth of a metre from the column's +X side, near enough that each texel of the 8-texel
    // checker spans several pixels, and level with the middle of a row of texels (the column's
    // v runs 0..1 up its 2 m), so their middles show the checker's colours unblended.
    load(camera("", "View", R"("position": [0.3, 1.375, 0], "rotation": [0, -90, 0])") +
             R"(, { "name": "Thing", "components": [ { "type": "Model", "model": "TestRig" } ] })",
         R"({ "ambientLight": [1, 1, 1] })");
    const auto picture = draw();
    int red = 0, white = 0;
    for (int x = 0; x < kSize; ++x) {
        const glm::ivec3 c = at(picture, x, kSize / 2);
        // A red texel and the emission (0.48, 0.35, 0). The texture is filtered in linear values,
        // so white bleeds into a texel's sRGB colour within a pixel of its middle: blue is loose.
        red += c.r >= 250 && std::abs(c.g - 89) <= 20 && c.b <= 60 ? 1 : 0;
        white += near(c, {255, 255, 255}, 12) ? 1 : 0;
    }
    EXPECT_GE(red, 3);
    EXPECT_GT(white, 3);
}

// A normal map bends the light a surface takes: the test rig's first image leans every normal
// towards the texture's +u and +v, which on a quad facing the camera are +X and +Y. A light from
// those sides shows it brighter than one from the other, where without the map they are alike.
TEST_F(ModelRenderTest, ANormalMapLeansTheLightAlongTheTexturesDirections) {
    const auto brightness = [this](const char* rotation, const char* normalMap) {
        load(camera() + R"(, { "name": "Sun", "rotation": )" + rotation +
                 R"(, "components": [ { "type": "Light", "lightType": "directional" } ] }, )" +
                 mesh("Wall", std::string(R"({ "color": [1, 1, 1, 1], "normalMap": ")") + normalMap + R"(" })", "",
                      "quad"),
             R"({ "ambientLight": [0, 0, 0] })");
        return centre(draw()).r;
    };
    // Shining in from the +X side, the -X side, above and below, 30 degrees off straight on.
    const char* fromRight = "[0, -30, 0]";
    const char* fromLeft = "[0, 30, 0]";
    const char* fromAbove = "[30, 0, 0]";
    const char* fromBelow = "[-30, 0, 0]";
    EXPECT_NEAR(brightness(fromRight, ""), brightness(fromLeft, ""), 2);
    EXPECT_NEAR(brightness(fromAbove, ""), brightness(fromBelow, ""), 2);
    const char* bumps = "model:TestRig#0";
    EXPECT_GT(brightness(fromRight, bumps), brightness(fromLeft, bumps) + 50);
    EXPECT_GT(brightness(fromAbove, bumps), brightness(fromBelow, bumps) + 50);
}

// A light shining straight at a grey quad from behind the camera, so every point of it sends its
// highlight back to the camera: none at roughness 1, a bright one on a smooth surface, and a
// metal's in its own colour, with little of the light scattered.
TEST_F(ModelRenderTest, RoughnessAndMetallicShapeTheHighlight) {
    struct Case {
        const char* what;
        const char* material;
        glm::ivec3 low, high;  // the centre's colour lies between these
    };
    const Case cases[] = {
        {"rough: light scattered, no highlight", R"({ "color": [0.3, 0.3, 0.3, 1] })", {74, 74, 74}, {80, 80, 80}},
        {"smooth: a highlight of the light's colour", R"({ "color": [0.3, 0.3, 0.3, 1], "roughness": 0.3 })",
         {120, 120, 120}, {200, 200, 200}},
        {"smooth metal: a highlight of its own colour", R"({ "color": [0.3, 0, 0, 1], "roughness": 0.3, "metallic": 1 })",
         {150, 0, 0}, {255, 3, 3}},
        {"rough metal: no highlight, and the light not scattered", R"({ "color": [0.3, 0, 0, 1], "metallic": 1 })",
         {0, 0, 0}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(camera() + R"(, { "name": "Sun", "components": [ { "type": "Light", "lightType": "directional" } ] }, )" +
                 mesh("Wall", c.material, "", "quad"),
             R"({ "ambientLight": [0, 0, 0] })");
        const glm::ivec3 got = centre(draw());
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(got, c.low)) && glm::all(glm::lessThanEqual(got, c.high)))
            << got.x << ", " << got.y << ", " << got.z;
    }
}

}  // namespace
}  // namespace lurk
