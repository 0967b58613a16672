#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/GameControll.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "player/PlayerController.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

std::string readme() {
    std::ifstream in(sourceDir() / "content" / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first ```json block after a heading.
std::string jsonBlockAfter(const std::string& text, const std::string& heading) {
    const size_t at = text.find(heading);
    if (at == std::string::npos) return {};
    const size_t open = text.find("```json\n", at);
    if (open == std::string::npos) return {};
    const size_t begin = open + 8;
    const size_t end = text.find("```", begin);
    return end == std::string::npos ? std::string() : text.substr(begin, end - begin);
}

// Level makers learn the components from content/README.md; every registered type and each of
// its fields must be named there, so a new field cannot go undocumented.
TEST(ContentReadmeTest, NamesEveryRegisteredTypeAndField) {
    const std::string readme = lurk::readme();
    ASSERT_FALSE(readme.empty());

    TestEngine game;
    const Registry& registry = game.engine().registry();
    for (const std::string& name : registry.typeNames()) {
        EXPECT_NE(readme.find("**" + name + "**"), std::string::npos) << "type " << name;
        for (const FieldInfo& field : registry.find(name)->fields) {
            EXPECT_NE(readme.find("`" + field.name + "`"), std::string::npos) << name << "." << field.name;
        }
    }
}

// The recipe a level maker copies: caught with a life to spare, the next-life panel's button
// brings him back, and the last catch ends on the game-over panel.
TEST(ContentReadmeTest, TheFirstLevelPlaysAsWritten) {
    const std::string level = jsonBlockAfter(readme(), "## Your first level");
    ASSERT_FALSE(level.empty()) << "no json block under \"Your first level\"";
    TestEngine game;
    game.loadText(level, "FirstLevel.json");
    game.script("3.2 axis Vertical 1");  // after the intro, towards the enemy
    game.runFor(14.0);
    auto& controller = game.component<GameControll>("Game");
    ASSERT_TRUE(game.object("Canvas/NextLife").activeInHierarchy()) << "caught with two lives: the next-life panel";
    EXPECT_EQ(controller.lifeCount, 1);

    // The player's hand on the panel's button, as a click reaches it.
    const ScreenRect button = game.component<RectTransform>("Canvas/NextLife/TryAgain").screenRect();
    const vec2 at = (button.min + button.max) * 0.5f;
    const std::string x = std::to_string(at.x), y = std::to_string(at.y);
    game.script("14.1 pointer down " + x + " " + y + "\n14.2 pointer up\n14.3 axis Vertical 1\n15.5 axis Vertical 0");
    game.runFor(0.3);
    EXPECT_FALSE(game.object("Canvas/NextLife").activeInHierarchy());
    EXPECT_FALSE(game.component<PlayerController>("Player").locked) << "Respawn gives the player back";
    game.runFor(8.0);
    EXPECT_TRUE(game.object("Canvas/GameOver").activeInHierarchy()) << "the last life ends on the game-over panel";
}

}  // namespace
}  // namespace lurk
