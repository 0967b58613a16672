#include <gtest/gtest.h>

#include <algorithm>

#include "game/SceneLoader.h"
#include "platform/ads.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A start scene, the main menu, the loading scene and a level.
class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() : game(sourceDir() / "tests" / "scenes" / "loading" / "game") {}
    Scenes& scenes() { return game.engine().scenes(); }
    bool inScene(const char* name) { return scenes().activeName() == name; }

    // Steps until the loading scene has gone, noting the bar's fill as each frame draws it.
    std::vector<float> barUntilSwitched() {
        std::vector<float> fills;
        const Engine::StageHook noting = game.engine().addStageHook(FrameStage::Gui, [&](float) {
            if (inScene("LoadScene")) fills.push_back(game.component<Image>("Bar").fillAmount());
        });
        for (int i = 0; i < 1000 && inScene("LoadScene"); ++i) game.step(1);
        return fills;
    }

    TestEngine game;
};

TEST_F(SceneLoaderTest, LoadsTheStoredSceneBehindABarThatIsFullBeforeTheSwitch) {
    game.engine().prefs().setString("SceneName", "Level");
    game.engine().loadScene("LoadScene");
    EXPECT_EQ(game.component<SceneLoader>("SceneLoader").sceneName, "Level");
    EXPECT_EQ(game.engine().ads().count("initialize"), 1);

    const std::vector<float> fills = barUntilSwitched();
    EXPECT_TRUE(inScene("Level"));
    EXPECT_EQ(game.engine().ads().count("app-open load"), 1);
    ASSERT_GE(fills.size(), 3u);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_EQ(fills.front(), 0.0f);  // the load starts at the first frame's end
    EXPECT_GT(fills[1], 0.0f);
    EXPECT_LT(fills[1], 1.0f);
    EXPECT_FLOAT_EQ(fills.back(), 1.0f);  // drawn full for one frame, then switched
}

TEST_F(SceneLoaderTest, TheStartScenesLoaderGoesToTheMainMenu) {
    game.engine().prefs().setString("SceneName", "Level");  // not the start scene's business
    game.engine().loadScene("Start");
    EXPECT_EQ(game.component<SceneLoader>("SceneLoader").sceneName, "MainMenu");
    for (int i = 0; i < 1000 && inScene("Start"); ++i) game.step(1);
    EXPECT_TRUE(inScene("MainMenu"));
}

// The stored name is outside input: what is not a listed scene goes to the main menu.
TEST_F(SceneLoaderTest, AStoredNameThatIsNoListedSceneGoesToTheMainMenu) {
    const struct {
        const char* stored;  // nullptr: nothing stored
        const char* logged;
    } cases[] = {
        {nullptr, "SceneLoader: no scene \"\" in the scene list; going to the main menu"},
        {"", "SceneLoader: no scene \"\" in the scene list; going to the main menu"},
        {"Nowhere", "SceneLoader: no scene \"Nowhere\" in the scene list; going to the main menu"},
        {"../scenes/Level", "SceneLoader: no scene \"../scenes/Level\" in the scene list; going to the main menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing stored)");
        game.engine().prefs().deleteKey("SceneName");
        if (c.stored) game.engine().prefs().setString("SceneName", c.stored);
        game.engine().loadScene("LoadScene");
        game.step(1);
        EXPECT_TRUE(game.log().contains(c.logged));
        EXPECT_TRUE(inScene("MainMenu"));
    }
    EXPECT_EQ(scenes().requests(), (std::vector<std::string>(4, "MainMenu")));
}

}  // namespace
}  // namespace lurk
