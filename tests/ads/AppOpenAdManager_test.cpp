#include <gtest/gtest.h>

#include "ads/AppOpenAdManager.h"
#include "platform/ads.h"
#include "platform/log.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// The app-open advert across passes through the loading scene; frames of 0.02 s, the stand-in
// answering a load one frame after the frame that asked and closing a shown advert after 1 s.
class AppOpenAdManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ads().closeAfterSeconds = 1.0; }

    Ads& ads() { return game.engine().ads(); }
    AppOpenAdManager& manager() { return AppOpenAdManager::Instance(ads(), game.log()); }
    // What the scene loader does on its first frame.
    void passThroughLoadingScene() {
        // The load cannot be answered within this frame, so the show that follows can only use an
        // advert from an earlier pass.
        manager().LoadAd();
        manager().ShowAdIfAvailable();
    }

    TestEngine game;
};

TEST_F(AppOpenAdManagerTest, TheFirstPassShowsNothingALaterPassShowsTheAdvertLoadedEarlier) {
    passThroughLoadingScene();
    EXPECT_EQ(ads().count("app-open show"), 0);
    EXPECT_FALSE(manager().IsAdAvailable());
    // The show added no request, so the newest one is still the load, its detail holding the unit
    // and the orientation.
    EXPECT_EQ(ads().requests().back().detail, "test-app-open-unit landscape-left");

    // The answer comes one frame after the request, so two steps are enough for it to land.
    game.step(2);
    ASSERT_TRUE(manager().IsAdAvailable());
    // Kept to prove below that the advert shown is this one and not the second pass's.
    const std::shared_ptr<AppOpenAd> earlier = manager().ad;

    passThroughLoadingScene();
    ASSERT_EQ(ads().count("app-open show"), 1);
    EXPECT_FALSE(manager().isShowingAd);  // not until the service says so
    game.step(1);
    EXPECT_TRUE(manager().isShowingAd);
    EXPECT_EQ(manager().ad, earlier);  // the second pass's own load lands a frame later
    for (const char* line :
         {"Displayed app open ad", "Recorded ad impression", "Received paid event. (currency: USD, value: 1500"}) {
        EXPECT_TRUE(game.log().contains(line)) << line;
    }
}

TEST_F(AppOpenAdManagerTest, WhileShowingNothingMoreShowsAndClosingDropsTheAdvertAndLoadsAnother) {
    manager().LoadAd();
    game.step(2);
    manager().ShowAdIfAvailable();
    game.step(1);
    ASSERT_TRUE(manager().isShowingAd);

    // The request count must stay at one, because a show during a show is ignored.
    manager().ShowAdIfAvailable();
    EXPECT_EQ(ads().count("app-open show"), 1);

    // One second is 50 frames of 0.02 s, which reaches the closing time set in SetUp.
    game.runFor(1.0);
    EXPECT_TRUE(game.log().contains("Closed app open ad"));
    EXPECT_FALSE(manager().isShowingAd);
    EXPECT_FALSE(manager().IsAdAvailable());
    // The test called LoadAd once, so the second load comes from the closing itself.
    EXPECT_EQ(ads().count("app-open load"), 2);

    game.step(2);
    EXPECT_TRUE(manager().IsAdAvailable());
    manager().ShowAdIfAvailable();
    EXPECT_EQ(ads().count("app-open show"), 2);
}

TEST_F(AppOpenAdManagerTest, ALoadErrorIsLoggedAndKeepsTheAdvertItHad) {
    manager().LoadAd();
    game.step(2);
    // Holding this pointer keeps the old advert alive, so a new one cannot reuse its address and
    // the later comparisons are sound.
    const std::shared_ptr<AppOpenAd> kept = manager().ad;
    ASSERT_NE(kept, nullptr);

    // Affects one load only; the next LoadAd in this test succeeds.
    ads().failNextLoad("No fill");
    manager().LoadAd();
    game.step(2);
    EXPECT_TRUE(game.log().contains("Failed to load the ad. (reason: No fill)"));
    EXPECT_EQ(manager().ad, kept);

    manager().LoadAd();
    game.step(2);
    EXPECT_NE(manager().ad, kept);  // a fresh load replaces it
    EXPECT_NE(manager().ad, nullptr);
}

TEST_F(AppOpenAdManagerTest, AFailedPresentationIsLoggedDropsTheAdvertAndLoadsAgain) {
    manager().LoadAd();
    game.step(2);
    ads().failNextShow("Ad expired");
    manager().ShowAdIfAvailable();
    game.step(1);
    EXPECT_TRUE(game.log().contains("Failed to present the ad (reason: Ad expired)"));
    EXPECT_FALSE(game.log().contains("Displayed app open ad"));
    EXPECT_FALSE(manager().IsAdAvailable());
    EXPECT_FALSE(manager().isShowingAd);
    // One load came from the test and the other from the failed show.
    EXPECT_EQ(ads().count("app-open load"), 2);
    game.step(2);
    EXPECT_TRUE(manager().IsAdAvailable());

    // A failure reported while another advert is on screen leaves that one showing.
    manager().isShowingAd = true;
    // Called directly, with the flag set by hand, to stage the overlap. The ready advert is
    // dropped but the showing flag stays.
    manager().HandleAdFailedToPresentFullScreenContent(AdError{"Busy"});
    EXPECT_TRUE(manager().isShowingAd);
    EXPECT_FALSE(manager().IsAdAvailable());
}

TEST_F(AppOpenAdManagerTest, OneManagerPerEngineForTheWholeRunAcrossScenes) {
    AppOpenAdManager& first = manager();
    manager().LoadAd();
    game.step(2);
    // Loads another scene in the same engine, which must leave both the manager and its advert in
    // place.
    game.loadText(R"({ "objects": [ { "name": "Other" } ] })", "Other.json");
    game.step(1);
    EXPECT_EQ(&manager(), &first);
    EXPECT_TRUE(manager().IsAdAvailable());

    // A second engine has its own advert service, so it gets a separate manager that starts
    // without an advert.
    TestEngine second;
    AppOpenAdManager& theirs = AppOpenAdManager::Instance(second.engine().ads(), second.log());
    EXPECT_NE(&theirs, &first);
    EXPECT_FALSE(theirs.IsAdAvailable());
}

}  // namespace
}  // namespace lurk
