/*
 * Loads scenes from JSON text and checks the render settings the engine ends up with. One test
 * loads a scene that sets fog, shadows and ambient light, then a plain one, and expects the
 * defaults back. The other loads a good scene, then one with a single bad setting, and expects a
 * ContentError with an exact message while the first scene stays loaded.
 */
#include <gtest/gtest.h>

#include "platform/content_error.h"
#include "platform/render.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// The text is spliced in unquoted as the value of "render", so it must be a complete JSON value.
// It need not be an object: "[]" tests the wrong type for the block itself.
std::string sceneWithRender(const std::string& render) {
    return R"({ "settings": { "render": )" + render + R"( }, "objects": [ { "name": "Kept" } ] })";
}

TEST(RenderSettings, AreReadFromTheSceneAndResetByTheNext) {
    TestEngine game;
    game.loadText(sceneWithRender(
        R"({ "ambientLight": [0.1, 0.2, 0.3], "fog": { "enabled": true, "color": [0.5, 0.5, 0.6], "density": 0.08 },
             "shadows": { "enabled": false, "resolution": 512, "distance": 12 } })"));
    const RenderSettings& s = game.engine().graphics().settings();
    EXPECT_EQ(s.ambientLight, vec3(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(s.fog.enabled);
    EXPECT_EQ(s.fog.color, vec3(0.5f, 0.5f, 0.6f));
    EXPECT_FLOAT_EQ(s.fog.density, 0.08f);
    EXPECT_FALSE(s.shadows.enabled);
    EXPECT_EQ(s.shadows.resolution, 512);
    EXPECT_FLOAT_EQ(s.shadows.distance, 12.0f);

    // With no settings block, anything left over from the first scene would show: it turned fog on
    // and shadows off, the reverse of what is expected here.
    game.loadText(R"({ "objects": [] })", "Plain.json");
    EXPECT_FALSE(game.engine().graphics().settings().fog.enabled);
    EXPECT_EQ(game.engine().graphics().settings().ambientLight, RenderSettings{}.ambientLight);
    EXPECT_TRUE(game.engine().graphics().settings().shadows.enabled);
}

TEST(RenderSettings, ABadSettingRefusesTheSceneNamingFileAndSetting) {
    struct Case {
        const char* render;
        const char* message;
    };
    // Each message starts at the setting's path; the file and "(scene)" prefix is joined on when
    // comparing.
    const Case cases[] = {
        {R"({ "fog": { "density": "thick" } })", "settings.render.fog.density: expected a number from 0 to 100, got \"thick\""},
        {R"({ "fog": { "density": -0.1 } })", "settings.render.fog.density: expected a number from 0 to 100, got -0.1"},
        {R"({ "fog": { "enabled": "yes" } })", "settings.render.fog.enabled: expected true or false, got \"yes\""},
        {R"({ "fog": { "colour": [1, 1, 1] } })", "settings.render.fog.colour: unknown setting (expected enabled, color or density)"},
        {R"({ "ambientLight": [1, 1] })", "settings.render.ambientLight: expected [red, green, blue], each a number from 0 to 1000, got a list"},
        {R"({ "fog": 3 })", "settings.render.fog: expected an object, got 3"},
        {R"([])", "settings.render: expected an object, got a list"},
        {R"({ "shadows": { "resolution": 1000 } })", "settings.render.shadows.resolution: expected 256, 512, 1024 or 2048, got 1000"},
        {R"({ "shadows": { "distance": 0 } })", "settings.render.shadows.distance: expected a number of metres from 1 to 1000, got 0"},
        {R"({ "shadows": { "soft": true } })", "settings.render.shadows.soft: unknown setting (expected enabled, resolution or distance)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.render);
        TestEngine game;
        game.loadText(R"({ "objects": [ { "name": "Before" } ] })", "Before.json");
        try {
            game.loadText(sceneWithRender(c.render), "Hall.json");
            // Reached only if loadText did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "the scene was accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Hall.json: (scene): ") + c.message);
        }
        EXPECT_NE(game.scene().find("Before"), nullptr);  // the running scene is untouched
    }
}

}  // namespace
}  // namespace lurk
