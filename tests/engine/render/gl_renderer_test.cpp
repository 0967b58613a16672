#include <gtest/gtest.h>

#include "engine/render/gl_fixture.h"
#include "platform/render.h"

namespace lurk {
namespace {

using GlRendererTest = GlFixture;

// Each primitive mesh, seen from where its front faces, covers the middle of the picture (a mesh
// wound the wrong way round is culled and shows the background) and leaves the corners alone.
TEST_F(GlRendererTest, EveryPrimitiveShowsItsFrontInTheMiddle) {
    struct Case {
        const char* mesh;
        const char* cameraPlace;
    };
    const Case cases[] = {
        {"box", R"("position": [0, 0, -3])"},
        {"sphere", R"("position": [0, 0, -3])"},
        {"capsule", R"("position": [0, 0, -4])"},
        {"cylinder", R"("position": [0, 0, -4])"},
        {"quad", R"("position": [0, 0, -3])"},
        {"plane", R"("position": [0, 12, 0], "rotation": [90, 0, 0])"},  // looking down on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        load(camera("", "View", c.cameraPlace) + ", " + mesh("Thing", kUnlitRed, "", c.mesh));
        const auto picture = draw();
        EXPECT_TRUE(near(centre(picture), {255, 0, 0}));
        EXPECT_TRUE(near(at(picture, 0, 0), {0, 0, 255}));
        EXPECT_TRUE(near(at(picture, kSize - 1, kSize - 1), {0, 0, 255}));
    }
}

TEST_F(GlRendererTest, MaterialColourAmbientEmissionAndBlending) {
    struct Case {
        const char* what;
        const char* material;
        const char* render;
        glm::ivec3 centre;
    };
    const Case cases[] = {
        {"lit by the ambient light only", R"({ "color": [1, 1, 1, 1] })", R"({ "ambientLight": [0.5, 0.25, 0] })",
         {128, 64, 0}},
        {"emission adds to an unlit black", R"({ "color": [0, 0, 0, 1], "emission": [0, 1, 0] })", "{}", {0, 255, 0}},
        {"unlit ignores the ambient light", R"({ "shader": "unlit", "color": [0, 1, 1, 1] })",
         R"({ "ambientLight": [0, 0, 0] })", {0, 255, 255}},
        {"half see-through over the blue background", R"({ "shader": "unlit", "color": [1, 0, 0, 0.5] })", "{}",
         {128, 0, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(camera() + ", " + mesh("Thing", c.material), c.render);
        EXPECT_TRUE(near(centre(draw()), c.centre));
    }
}

// A white box with faint ambient light; the face towards the camera is at z = -0.5.
TEST_F(GlRendererTest, LightsBrightenOnlyTheFacesTheyReach) {
    struct Case {
        const char* what;
        const char* placement;  // the light's object
        const char* fields;     // the Light component's
        bool brighter;
    };
    const Case cases[] = {
        {"point light before the face", R"("position": [0, 0, -2])", R"("lightType": "point", "range": 10)", true},
        {"point light out of range", R"("position": [0, 0, -2])", R"("lightType": "point", "range": 1)", false},
        {"point light behind the face", R"("position": [0, 0, 2])", R"("lightType": "point", "range": 10)", false},
        {"spot light aimed at the face", R"("position": [0, 0, -2])", R"("lightType": "spot", "spotAngle": 40)", true},
        {"spot light aimed away", R"("position": [0, 0, -2], "rotation": [0, 180, 0])", R"("lightType": "spot")", false},
        {"directional light along +Z", R"("rotation": [0, 0, 0])", R"("lightType": "directional")", true},
        {"directional light along -Z", R"("rotation": [0, 180, 0])", R"("lightType": "directional")", false},
    };
    const std::string dark = R"({ "ambientLight": [0.1, 0.1, 0.1] })";
    const std::string box = mesh("Box", R"({ "color": [1, 1, 1, 1] })");
    load(camera() + ", " + box, dark);
    const int unlit = centre(draw()).r;
    ASSERT_NEAR(unlit, 26, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string lamp = std::string(R"({ "name": "Lamp", )") + c.placement +
                                 R"(, "components": [ { "type": "Light", "intensity": 1, )" + c.fields + " } ] }";
        load(camera() + ", " + box + ", " + lamp, dark);
        const int lit = centre(draw()).r;
        if (c.brighter) {
            EXPECT_GT(lit, unlit + 150);
        } else {
            EXPECT_NEAR(lit, unlit, 3);
        }
    }
}

// A mesh takes the four lights nearest it: a fifth, farther one adds nothing until one of the
// four goes, and a mesh with fewer lights than that shows only theirs.
TEST_F(GlRendererTest, AMeshTakesTheFourNearestLightsThatReachIt) {
    const auto lamp = [](const char* name, const char* position, const char* color) {
        return std::string(R"(, { "name": ")") + name + R"(", "position": )" + position +
               R"(, "components": [ { "type": "Light", "lightType": "point", "range": 10, "intensity": 0.3, "color": )" +
               color + " } ] }";
    };
    const std::string reds = lamp("Red1", "[0.3, 0.3, -1.5]", "[1, 0, 0]") + lamp("Red2", "[-0.3, 0.3, -1.5]", "[1, 0, 0]") +
                             lamp("Red3", "[0.3, -0.3, -1.5]", "[1, 0, 0]");
    const std::string fourthRed = lamp("Red4", "[-0.3, -0.3, -1.5]", "[1, 0, 0]");
    const std::string green = lamp("Green", "[0, 0, -2.5]", "[0, 1, 0]");
    const std::string scene = camera() + ", " + mesh("Box", R"({ "color": [1, 1, 1, 1] })");
    const std::string dark = R"({ "ambientLight": [0, 0, 0] })";

    load(scene + reds + fourthRed + green, dark);
    const glm::ivec3 five = centre(draw());
    EXPECT_GT(five.r, 150);
    EXPECT_EQ(five.g, 0) << "the farthest of five lights is left out";

    load(scene + reds + green, dark);
    EXPECT_GT(centre(draw()).g, 60) << "one of four";

    load(scene + green, dark);
    const glm::ivec3 one = centre(draw());
    EXPECT_GT(one.g, 60);
    EXPECT_EQ(one.r, 0);
    EXPECT_EQ(one.b, 0);
}

// A narrow spot light on the right part of a long wall: the wall's middle lies outside the cone,
// but the wall reaches into it, so it takes the light there.
TEST_F(GlRendererTest, ASpotLightLightsTheStretchOfALongWallItsConeMeets) {
    load(camera() + ", " + mesh("Wall", R"({ "color": [1, 1, 1, 1] })", R"("scale": [6, 1, 0.2])") +
             R"(, { "name": "Lamp", "position": [1.2, 0, -1.5], "components": [
                  { "type": "Light", "lightType": "spot", "spotAngle": 30, "range": 10 } ] })",
         R"({ "ambientLight": [0.1, 0.1, 0.1] })");
    const auto picture = draw();
    EXPECT_GT(at(picture, 55, kSize / 2).r, 150);
    EXPECT_NEAR(at(picture, 20, kSize / 2).r, 26, 3);
}

// Content's colours are sRGB, as picked on a screen; light adds up in linear values and the sum
// is shown in sRGB. Half a white light's strength is 188 on screen (not 128), and so are two
// quarters; a grey of 0.5, as a light's or a surface's colour under full light, shows as 128.
TEST_F(GlRendererTest, LightAddsUpInLinearValuesAndColoursShowAsGiven) {
    struct Case {
        const char* what;
        const char* surface;
        std::vector<const char*> lights;  // colour and intensity of directional lights along +Z
        int centre;
    };
    const Case cases[] = {
        {"white light at half strength", "[1, 1, 1, 1]", {R"("color": [1, 1, 1], "intensity": 0.5)"}, 188},
        {"two white lights at a quarter each", "[1, 1, 1, 1]",
         {R"("color": [1, 1, 1], "intensity": 0.25)", R"("color": [1, 1, 1], "intensity": 0.25)"}, 188},
        {"a grey light at full strength", "[1, 1, 1, 1]", {R"("color": [0.5, 0.5, 0.5], "intensity": 1)"}, 128},
        {"a grey surface in full light", "[0.5, 0.5, 0.5, 1]", {R"("color": [1, 1, 1], "intensity": 1)"}, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string objects = camera() + ", " + mesh("Box", std::string(R"({ "color": )") + c.surface + " }");
        for (const char* light : c.lights) {
            objects += R"(, { "name": "Sun", "components": [ { "type": "Light", "lightType": "directional", )" +
                       std::string(light) + " } ] }";
        }
        load(objects, R"({ "ambientLight": [0, 0, 0] })");
        EXPECT_NEAR(centre(draw()).r, c.centre, 2);
    }
}

TEST_F(GlRendererTest, FogPullsFarObjectsToItsColour) {
    // A near box on the left and a far, large one on the right, both lit full red by the ambient.
    const std::string objects = camera() + ", " + mesh("Near", R"({ "color": [1, 0, 0, 1] })", R"("position": [-0.6, 0, 0])") +
                                ", " + mesh("Far", R"({ "color": [1, 0, 0, 1] })", R"("position": [20, 0, 60], "scale": [20, 20, 1])");
    const std::string fog = R"({ "ambientLight": [1, 1, 1], "fog": { "enabled": true, "color": [0, 1, 0], "density": 0.05 } })";
    load(objects, fog);
    const auto picture = draw();
    const glm::ivec3 near3m = at(picture, 16, kSize / 2), far60m = at(picture, 56, kSize / 2);
    EXPECT_GT(near3m.r, 200);  // exp(-(0.05 * 2.6)^2) keeps about 98% of the red
    EXPECT_TRUE(near(far60m, {0, 255, 0}, 8));  // exp(-9): all fog

    load(objects, R"({ "ambientLight": [1, 1, 1], "fog": { "enabled": false, "color": [0, 1, 0], "density": 0.05 } })");
    EXPECT_TRUE(near(at(draw(), 56, kSize / 2), {255, 0, 0}));
}

TEST_F(GlRendererTest, DrawsOnlyLayersInTheCullingMaskOfActiveEnabledRenderers) {
    load(camera(R"("cullingMask": 1)") + ", " + mesh("Seen", kUnlitRed, R"("position": [-0.8, 0, 0])") + ", " +
         mesh("OtherLayer", kUnlitRed, R"("position": [0.8, 0, 0], "layer": 8)") + ", " +
         mesh("SwitchedOff", kUnlitRed, R"("position": [0, 0.8, 0], "active": false)"));
    const auto picture = draw();
    EXPECT_TRUE(near(at(picture, 16, 32), {255, 0, 0}));
    EXPECT_TRUE(near(at(picture, 48, 32), {0, 0, 255}));
    EXPECT_TRUE(near(at(picture, 32, 16), {0, 0, 255}));

    game_.component<MeshRenderer>("Seen").setEnabled(false);
    EXPECT_TRUE(near(at(draw(), 16, 32), {0, 0, 255}));
}

// The held item's camera draws last (higher depth, though listed first) and clears only depth:
// the world stays behind it and the item shows even where the world is nearer.
TEST_F(GlRendererTest, AHigherDepthCameraDrawsOverTheMainView) {
    const std::string itemCamera =
        camera(R"("depth": 1, "clearFlags": "depth", "cullingMask": 512, "backgroundColor": [1, 1, 0, 1])", "ItemView");
    const std::string mainCamera = camera(R"("cullingMask": 1)", "MainView");
    const std::string wall = mesh("Wall", kUnlitRed, R"("position": [0, 0, 1], "scale": [3, 3, 0.1])");
    const std::string item = mesh("Item", R"({ "shader": "unlit", "color": [0, 1, 0, 1] })",
                                  R"("position": [-0.3, 0, 4], "scale": [0.5, 0.5, 0.5], "layer": 9)");
    load(itemCamera + ", " + mainCamera + ", " + wall + ", " + item);
    const auto picture = draw();
    EXPECT_TRUE(near(at(picture, 28, 32), {0, 255, 0}));  // the item, over the nearer wall
    EXPECT_TRUE(near(at(picture, 44, 32), {255, 0, 0}));  // the wall, kept from the main view
    EXPECT_TRUE(near(at(picture, 0, 0), {0, 0, 255}));    // the main view's background
}

TEST_F(GlRendererTest, ImageEffectsRunInComponentOrderEachOnTheLastOnesPicture) {
    ASSERT_TRUE(game_.engine().registry().find("TestEffect")->rendersImage);
    ASSERT_FALSE(game_.engine().registry().find("Camera")->rendersImage);
    const std::string box = mesh("Box", kUnlitRed);

    std::vector<MaterialEffect*> effects = loadWithEffects(1, box);
    effects[0]->material.shader = "grayscale";
    auto picture = draw();
    EXPECT_TRUE(near(centre(picture), {76, 76, 76}));    // red's luma
    EXPECT_TRUE(near(at(picture, 0, 0), {29, 29, 29}));  // blue's

    // Grey first, then green: a green grey. The other way round would give a plain grey.
    effects = loadWithEffects(2, box);
    effects[0]->material.shader = "grayscale";
    effects[1]->material.shader = "tint";
    effects[1]->material.setColor("color", vec4(0, 1, 0, 1));
    EXPECT_TRUE(near(centre(draw()), {0, 76, 0}));

    effects[0]->setEnabled(false);
    effects[1]->setEnabled(false);
    EXPECT_TRUE(near(centre(draw()), {255, 0, 0}));
}

}  // namespace
}  // namespace lurk
