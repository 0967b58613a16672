#include <gtest/gtest.h>

#include "engine/render/gl_fixture.h"
#include "platform/light.h"

namespace lurk {
namespace {

using ShadowTest = GlFixture;

// Seen from `height` above (8 m: 14 cm a pixel, x to the right, z up the picture): a white floor,
// and a 1 m block 2 m up at x = -2, between the floor and a light at (-4, 4, 0) that shines down
// at 45 degrees towards the origin. The block's shadow falls on the middle of the picture: from
// x = -1.6 to 2.7 for a spot or point light, from -1 to 1 for a directional one.
std::string floorAndBlock(const std::string& lightFields, int height = 8) {
    return camera("", "View", R"("position": [0, )" + std::to_string(height) + R"(, 0], "rotation": [90, 0, 0])") + ", " +
           mesh("Floor", R"({ "color": [1, 1, 1, 1] })", R"("position": [0, -0.1, 0], "scale": [20, 0.2, 20])") + ", " +
           mesh("Block", R"({ "color": [1, 1, 1, 1] })", R"("position": [-2, 2, 0])") +
           R"(, { "name": "Lamp", "position": [-4, 4, 0], "rotation": [45, 90, 0], "components": [
                { "type": "Light", "range": 20, "spotAngle": 90, )" +
           lightFields + " } ] }";
}
const std::string kDim = R"({ "ambientLight": [0.1, 0.1, 0.1] })";

// Lit floor away from the shadow and the block, where the floor must not shadow itself.
const std::pair<int, int> kLitFloor[] = {{56, 32}, {32, 15}, {32, 49}, {46, 15}, {11, 15}};

TEST_F(ShadowTest, ALightThatCastsShadowsDarkensWhatIsBehindABlockAndNothingElse) {
    for (const char* type : {"spot", "point", "directional"}) {
        SCOPED_TRACE(type);
        const std::string light = std::string(R"("lightType": ")") + type + R"(", "shadows": )";
        load(floorAndBlock(light + "false"), kDim);
        const auto without = draw();
        load(floorAndBlock(light + "true"), kDim);
        const auto with = draw();
        EXPECT_EQ(renderer_->stats().shadowedLights, 1);

        EXPECT_GT(centre(without).r, 150);
        EXPECT_NEAR(centre(with).r, 26, 4);  // the ambient light only
        for (const auto& [x, y] : kLitFloor) EXPECT_NEAR(at(with, x, y).r, at(without, x, y).r, 3) << x << ", " << y;
    }
}

TEST_F(ShadowTest, ShadowsCanBeTurnedOffByTheSceneAndByTheRenderer) {
    const std::string lamp = R"("lightType": "spot", "shadows": true)";
    load(floorAndBlock(lamp), R"({ "ambientLight": [0.1, 0.1, 0.1], "shadows": { "enabled": false } })");
    EXPECT_GT(centre(draw()).r, 150);
    EXPECT_EQ(renderer_->stats().shadowedLights, 0);

    load(floorAndBlock(lamp), kDim);
    renderer_->setShadowsEnabled(false);
    EXPECT_GT(centre(draw()).r, 150);
    renderer_->setShadowsEnabled(true);
    EXPECT_LT(centre(draw()).r, 40);
}

// Close up (3 m: 5 cm a pixel) and with a coarse depth picture (a directional light's texel is
// then some 20 cm), from the shadow's middle out to the lit floor the brightness climbs through
// values between the two rather than in one step.
TEST_F(ShadowTest, TheShadowsEdgeIsSoft) {
    load(floorAndBlock(R"("lightType": "directional", "shadows": true)", 3),
         R"({ "ambientLight": [0.1, 0.1, 0.1], "shadows": { "resolution": 256 } })");
    const auto picture = draw();
    const int dark = centre(picture).r, lit = at(picture, kSize - 1, kSize / 2).r;
    ASSERT_GT(lit, dark + 100);
    int between = 0;
    for (int x = kSize / 2; x < kSize; ++x) {
        const int r = at(picture, x, kSize / 2).r;
        between += r > dark + 20 && r < lit - 20;
    }
    EXPECT_GE(between, 3);
}

// A depth picture is drawn again only when what it sees changes, and only with the meshes in
// the light's view.
TEST_F(ShadowTest, ADepthPictureIsRedrawnOnlyWhenItsLightOrACasterInItsViewMoves) {
    load(floorAndBlock(R"("lightType": "spot", "shadows": true)") + ", " +
             mesh("FarAway", R"({ "color": [1, 1, 1, 1] })", R"("position": [-30, 2, 0])") + ", " +
             mesh("Glass", R"({ "color": [1, 1, 1, 0.5] })", R"("position": [-3, 3, 0])") + ", " +
             mesh("Glow", R"({ "shader": "unlit" })", R"("position": [-3, 3, 0.5])"),
         kDim);
    draw();
    const RenderStats& stats = renderer_->stats();
    EXPECT_EQ(stats.shadowViewsDrawn, 1);
    EXPECT_EQ(stats.shadowCasterDraws, 2);  // the floor and the block: not far away, nor see-through or unlit

    draw();
    EXPECT_EQ(stats.shadowViewsDrawn, 0);
    EXPECT_EQ(stats.shadowViewsKept, 1);
    EXPECT_EQ(stats.shadowCasterDraws, 0);

    struct Change {
        const char* what;
        const char* object;
        vec3 position;
        bool redrawn;
    };
    const Change changes[] = {
        {"a mesh outside the light's view moves", "FarAway", {-31, 2, 0}, false},
        {"a see-through mesh moves", "Glass", {-3, 3, 1}, false},
        {"the block moves", "Block", {-2, 2, 0.2f}, true},
        {"the light moves", "Lamp", {-4, 4, 0.2f}, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        game_.object(c.object).transform().setPosition(c.position);
        draw();
        EXPECT_EQ(stats.shadowViewsDrawn, c.redrawn ? 1 : 0);
    }
    game_.component<MeshRenderer>("Block").castShadows = false;
    draw();
    EXPECT_EQ(stats.shadowViewsDrawn, 1);
    EXPECT_EQ(stats.shadowCasterDraws, 1);
    EXPECT_GT(centre(draw()).r, 150);  // no block, no shadow
}

// Fourteen lights want shadows; a frame has room for twelve views. Nearest first: a point light
// takes six, so after eleven spot lights it no longer fits, and the last spot light still does.
TEST_F(ShadowTest, AFrameShadowsTheNearestLightsThatFit) {
    std::string lights;
    const auto light = [&](const std::string& name, const char* type, float z) {
        lights += R"(, { "name": ")" + name + R"(", "position": [0, 3, )" + std::to_string(z) +
                  R"(], "rotation": [90, 0, 0], "components": [ { "type": "Light", "lightType": ")" + type +
                  R"(", "range": 6, "shadows": true } ] })";
    };
    for (int i = 0; i < 11; ++i) light("Spot" + std::to_string(i), "spot", 1.0f + 0.1f * i);
    light("Point", "point", 3.0f);
    light("LastSpot", "spot", 4.0f);
    light("Behind", "spot", -40.0f);  // lights nothing the camera sees
    load(camera() + ", " + mesh("Floor", R"({ "color": [1, 1, 1, 1] })", R"("position": [0, -1, 0], "scale": [9, 0.2, 9])") +
         lights);
    draw();
    EXPECT_EQ(renderer_->stats().shadowedLights, 12);
    const auto shadowed = [&](const char* name) { return renderer_->shadowPass().shadowOf(game_.component<Light>(name)).x > 0; };
    EXPECT_TRUE(shadowed("Spot0"));
    EXPECT_TRUE(shadowed("Spot10"));
    EXPECT_FALSE(shadowed("Point"));
    EXPECT_TRUE(shadowed("LastSpot"));
    EXPECT_FALSE(shadowed("Behind"));
}

}  // namespace
}  // namespace lurk
