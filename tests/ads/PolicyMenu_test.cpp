/*
 * Plays a one-object scene with a PolicyMenu through TestEngine and checks when the consent dialog
 * opens and what closing it leaves behind. Each test loads the scene, steps frames so the
 * component can act, and reads the request log of Ads; closeConsentDialog stands for the user's
 * answer. A test that loads the scene twice keeps one engine, because the stored preference has to
 * carry over.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/ads.h"
#include "platform/prefs.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

constexpr const char* kMenuScene = R"({ "objects": [
    { "name": "Policy", "components": [ { "type": "PolicyMenu", "policyKey": "PolicyAccepted" } ] } ] })";

TEST(PolicyMenuTest, TheFirstFrameOpensTheDialogUnlessTheUserAccepted) {
    struct Case {
        std::optional<int> stored;
        bool opens;
    };
    // Only a stored 1 counts as acceptance: 2 opens the dialog just as 0 or no value does, so a
    // plain non-zero check in the menu would fail here.
    for (const Case& c : {Case{std::nullopt, true}, Case{0, true}, Case{2, true}, Case{1, false}}) {
        TestEngine game;
        if (c.stored) {
            game.engine().prefs().setInt("PolicyAccepted", *c.stored);
        }
        game.loadText(kMenuScene);
        Ads& ads = game.engine().ads();
        EXPECT_FALSE(ads.consentDialogOpen());  // not before the first frame
        game.step(1);
        EXPECT_EQ(ads.consentDialogOpen(), c.opens) << c.stored.value_or(-1);
        EXPECT_EQ(ads.count("consent dialog"), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(ads.requests().back().detail, "https://example.com/terms https://example.com/privacy");
        }
        // Opening the dialog gives no consent yet.
        EXPECT_EQ(ads.count("consent"), 0);
    }
}

TEST(PolicyMenuTest, ClosingTheDialogConsentsLogsAndStoresTheAcceptanceForNextTime) {
    TestEngine game;
    game.loadText(kMenuScene);
    game.step(2);
    game.engine().ads().closeConsentDialog();
    EXPECT_EQ(game.engine().ads().requests().back().kind, "consent");
    EXPECT_EQ(game.engine().ads().requests().back().detail, "true");
    EXPECT_TRUE(game.log().contains("Privacy Accepted"));
    EXPECT_EQ(game.engine().prefs().getInt("PolicyAccepted"), 1);

    game.loadText(kMenuScene);
    game.step(2);
    // The log runs on across scene loads, so this 1 is the opening from the first load and the
    // second load added none.
    EXPECT_EQ(game.engine().ads().count("consent dialog"), 1);
}

TEST(PolicyMenuTest, TheAnswerIsKeptWhenTheMenusSceneHasGoneBeforeTheUserGivesIt) {
    TestEngine game;
    game.loadText(kMenuScene);
    game.step(1);
    // This load replaces the menu's scene while its dialog is still open.
    game.loadText(R"({ "objects": [ { "name": "Other" } ] })", "Other.json");
    game.step(1);
    game.engine().ads().closeConsentDialog();
    EXPECT_EQ(game.engine().ads().count("consent"), 1);
    EXPECT_EQ(game.engine().ads().requests().back().detail, "true");
    EXPECT_TRUE(game.log().contains("Privacy Accepted"));
    EXPECT_EQ(game.engine().prefs().getInt("PolicyAccepted"), 1);

    game.loadText(kMenuScene);
    game.step(2);
    EXPECT_EQ(game.engine().ads().count("consent dialog"), 1) << "not asked again";
}

}  // namespace
}  // namespace lurk
