/*
 * Tests the advert service and the reading of its settings, using Google Test. In the first group
 * a hand-pumped clock drives the service: a test makes a request, pumps frames of 0.1 s, and
 * compares the callbacks' results with the frame numbers they arrived on. Another test makes the
 * same kind of request through a whole engine, where stepping the game does the pumping. The
 * settings tests write JSON into a temporary directory of their own, then read it directly or
 * start an engine on it, checking both the resulting values and the exact problem text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "engine/ads/ads_settings.h"
#include "platform/ads.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// The ads stand-in: what it records, and when it answers. Frames are pumped by hand at 0.1 s.
class AdsStandInTest : public ::testing::Test {
protected:
    // The counter goes up before the pump, so a callback that reads `frame` gets the number of the
    // pump it runs in; the first pump is 1.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            ads.pump(0.1);
        }
    }
    // Subscribes to every event of `ad`, writing "frame event" lines.
    void watch(AppOpenAd& ad) {
        // The frame number at the front lets one comparison of the whole list check order, timing
        // and the absence of extra events together.
        ad.onDismissed = [this] { events.push_back(std::to_string(frame) + " dismissed"); };
        ad.onFailedToPresent = [this](const AdError& e) {
            events.push_back(std::to_string(frame) + " failed " + e.message);
        };
        ad.onPresented = [this] { events.push_back(std::to_string(frame) + " presented"); };
        ad.onImpressionRecorded = [this] { events.push_back(std::to_string(frame) + " impression"); };
        ad.onPaid = [this](const AdValue& v) {
            events.push_back(std::to_string(frame) + " paid " + v.currencyCode + " " + std::to_string(v.value));
        };
    }
    // Requests an advert and pumps until it has arrived. The callback writes to a local by
    // reference, so the answer has to come before this returns; the pumps here ensure that. The
    // frame counter moves on as well, which is why callers note `frame` only afterwards.
    std::shared_ptr<AppOpenAd> loadNow(const std::string& unit = "unit-a") {
        std::shared_ptr<AppOpenAd> loaded;
        ads.loadAppOpenAd(unit, ScreenOrientation::LandscapeLeft, AdRequest{},
                          [&loaded](std::shared_ptr<AppOpenAd> ad, const AdError*) { loaded = std::move(ad); });
        // One pump for the frame that asked, then `loadFrames` more: with `loadFrames` at 3 the
        // advert arrives on the fourth pump.
        frames(ads.loadFrames + 1);
        return loaded;
    }

    Ads ads;
    int frame = 0;
    std::vector<std::string> events;
};

TEST_F(AdsStandInTest, RecordsEveryRequestInOrder) {
    bool completed = false;
    ads.initialize();
    ads.showInterstitial();
    ads.showRewarded([&completed](bool done) { completed = done; });
    ads.setConsent(false);
    ads.loadAppOpenAd("unit-a", ScreenOrientation::LandscapeLeft, AdRequest{}, nullptr);
    ads.showAppOpenAd(std::make_shared<AppOpenAd>("unit-b"));
    ads.openConsentDialog("https://t", "https://p", nullptr);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"initialize", ""},
        {"interstitial", ""},
        {"rewarded", ""},
        {"consent", "false"},
        {"app-open load", "unit-a landscape-left"},
        {"app-open show", "unit-b"},
        {"consent dialog", "https://t https://p"},
    };
    // Stops the test on a different count, since the loop below indexes the recorded requests by
    // the expected size.
    ASSERT_EQ(ads.requests().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ads.requests()[i].kind, expected[i].first) << i;
        EXPECT_EQ(ads.requests()[i].detail, expected[i].second) << i;
    }
    // No frame has been pumped yet, so this holds only if the rewarded callback ran inside the
    // call itself.
    EXPECT_TRUE(completed);
    frames(10);  // nobody subscribed: the events still run their course harmlessly
}

TEST_F(AdsStandInTest, ALoadAnswersOnTheConfiguredLaterFrameOnly) {
    // `frame` carries over between the rounds. The first asks at 0 and is answered on 2; its five
    // pumps end at 5, so the second asks at 5 and is answered on 9, still within its own five.
    for (int loadFrames : {1, 3}) {
        ads.loadFrames = loadFrames;
        int answeredAt = 0;
        ads.loadAppOpenAd("unit-a", ScreenOrientation::LandscapeLeft, AdRequest{},
                          [&](std::shared_ptr<AppOpenAd> ad, const AdError* error) {
                              EXPECT_EQ(error, nullptr);
                              // A fatal assertion leaves just this lambda, not the test.
                              // `answeredAt` then stays 0, and the comparison after the pumps
                              // fails too.
                              ASSERT_NE(ad, nullptr);
                              EXPECT_EQ(ad->adUnit(), "unit-a");
                              answeredAt = frame;
                          });
        const int asked = frame;
        frames(5);
        // The frame that asked pumps first; the answer comes loadFrames pumps after it.
        EXPECT_EQ(answeredAt, asked + 1 + loadFrames) << loadFrames;
    }
}

TEST_F(AdsStandInTest, LoadErrorsCarryTheirMessageAndTheSeamFailsOneLoadOnly) {
    struct Case {
        std::string unit;
        std::string failWith;
        std::string expectedError;  // empty: an advert
    };
    const std::vector<Case> cases = {
        {"unit-a", "No fill", "No fill"},
        {"unit-a", "", ""},  // the seam is spent
        {"", "", "no ad unit is set"},
    };
    for (const Case& c : cases) {
        // Arming with an empty message is skipped, so the second case shows that the first one's
        // failure was used up, and the third fails purely for its empty unit.
        if (!c.failWith.empty()) {
            ads.failNextLoad(c.failWith);
        }
        // A starting value that no case expects: a callback that never ran can't pass for a
        // success, which sets the empty text.
        std::string error = "unanswered";
        std::shared_ptr<AppOpenAd> loaded;
        ads.loadAppOpenAd(c.unit, ScreenOrientation::LandscapeLeft, AdRequest{},
                          [&](std::shared_ptr<AppOpenAd> ad, const AdError* e) {
                              error = e ? e->message : "";
                              loaded = std::move(ad);
                          });
        frames(2);
        EXPECT_EQ(error, c.expectedError) << c.unit << "/" << c.failWith;
        EXPECT_EQ(loaded == nullptr, !c.expectedError.empty());
    }
}

TEST_F(AdsStandInTest, AShownAdvertPresentsAtOnceAndTheUserClosesItAfterTheCloseTime) {
    ads.closeAfterSeconds = 0.5;
    std::shared_ptr<AppOpenAd> ad = loadNow();
    ASSERT_NE(ad, nullptr);
    watch(*ad);
    const int shownAt = frame;
    ads.showAppOpenAd(ad);
    EXPECT_TRUE(events.empty());  // nothing inside the call
    // One pump more than the dismissal needs, so an event repeated straight after it would show up
    // in the list.
    frames(6);
    const std::string f = std::to_string(shownAt + 1);
    // The presenting pump's 0.1 s counts towards the close time, so 0.5 s ends on the fifth pump,
    // not the sixth. With `shownAt` at 2, the advert presents on 3 and is dismissed on 7.
    EXPECT_EQ(events, (std::vector<std::string>{f + " presented", f + " impression", f + " paid USD 1500",
                                                std::to_string(shownAt + 5) + " dismissed"}));
}

TEST_F(AdsStandInTest, AShowMadeToFailOnlyReportsTheFailure) {
    std::shared_ptr<AppOpenAd> ad = loadNow();
    watch(*ad);
    ads.failNextShow("Ad expired");
    const int shownAt = frame;
    ads.showAppOpenAd(ad);
    // Ten seconds of pumps, so that a presentation or dismissal trailing the failure in that time
    // would break the exact match.
    frames(100);
    EXPECT_EQ(events, (std::vector<std::string>{std::to_string(shownAt + 1) + " failed Ad expired"}));
}

TEST_F(AdsStandInTest, TheConsentDialogStaysOpenUntilClosedAndCallsBackOnce) {
    int closed = 0;
    ads.openConsentDialog("https://t", "https://p", [&closed] { ++closed; });
    frames(3);
    EXPECT_TRUE(ads.consentDialogOpen());
    EXPECT_EQ(closed, 0);
    ads.closeConsentDialog();
    // The second close finds no dialog open and must not call back again; the count below stays at
    // 1.
    ads.closeConsentDialog();
    EXPECT_FALSE(ads.consentDialogOpen());
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsStandInTest, ThePlaceholderOverlayNamesTheAdvertOnScreenForItsTime) {
    ads.placeholderSeconds = 0.25;
    ads.closeAfterSeconds = 0.5;
    EXPECT_EQ(ads.overlay(), "");
    ads.showInterstitial();
    EXPECT_EQ(ads.overlay(), "interstitial");
    // Two pumps make 0.2 s, short of the 0.25 s set above; the third reaches 0.3 s and clears the
    // overlay.
    frames(2);
    EXPECT_EQ(ads.overlay(), "interstitial");
    frames(1);
    EXPECT_EQ(ads.overlay(), "");
    // The load runs its own pumps before the show begins, so they use up none of the advert's 0.5
    // s.
    ads.showAppOpenAd(loadNow());
    frames(4);
    EXPECT_EQ(ads.overlay(), "app-open");
    frames(1);
    EXPECT_EQ(ads.overlay(), "");  // gone with the dismissal
    ads.openConsentDialog("https://t", "https://p", nullptr);
    EXPECT_EQ(ads.overlay(), "consent");
    ads.closeConsentDialog();
    EXPECT_EQ(ads.overlay(), "");
}

TEST(AdsEngineTest, TheEnginePumpsTheServiceEveryFrame) {
    TestEngine game;
    bool loaded = false;
    game.engine().ads().loadAppOpenAd(
        "unit-a", ScreenOrientation::LandscapeLeft, AdRequest{},
        [&loaded](std::shared_ptr<AppOpenAd> ad, const AdError*) { loaded = ad != nullptr; });
    // The first step is the frame that asked and must not answer; the second does. Nothing here
    // pumps the service by hand, so the answer proves the engine does it.
    game.step(1);
    EXPECT_FALSE(loaded);
    game.step(1);
    EXPECT_TRUE(loaded);
}

// settings.json: the ads section, and what a broken file costs.
class AdsSettingsTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is returned. Each call replaces the previous contents.
        std::ofstream(dir / "settings.json") << text;
        return dir / "settings.json";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The process id and test name keep tests running at the same time out of each other's
    // directory, which matters because teardown deletes it whole.
    const std::filesystem::path dir = [] {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        auto d = std::filesystem::temp_directory_path() / ("lurk-settings-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::create_directories(d);
        return d;
    }();
};

TEST_F(AdsSettingsTest, ReadsTheAdsSectionAndRejectsABrokenFileWhole) {
    struct Case {
        std::string text;
        std::string unit;     // expected
        std::string problem;  // expected
    };
    const std::string fallback = "; adverts run without settings";
    const std::vector<Case> cases = {
        {R"({"ads": {"appOpenAdUnit": "u", "termsUrl": "t", "privacyUrl": "p"}, "other": 1})", "u", ""},
        {R"({"other": {}})", "", ""},
        {R"({"ads": {"appOpenAdUnit": "u", "termsUrl": 7}})", "",
         "settings.json: ads.termsUrl: expected a string, got 7" + fallback},
        {R"({"ads": [1]})", "", "settings.json: ads: expected an object, got [1]" + fallback},
        {R"({"ads": {"appOpenAdUnit": )", "", "settings.json: not valid JSON (at byte 27)" + fallback},
        {R"("ads")", "", "settings.json: expected a JSON object" + fallback},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that a successful read has to clear it, not merely leave it alone.
        std::string problem = "stale";
        const AdsSettings settings = readAdsSettings(write(c.text), problem);
        // In the case with a numeric `termsUrl` the unit itself is valid, yet an empty one is
        // expected: one bad field discards the whole section.
        EXPECT_EQ(settings.appOpenAdUnit, c.unit) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
        if (c.unit == "u") {
            EXPECT_EQ(settings.termsUrl, "t");
            EXPECT_EQ(settings.privacyUrl, "p");
        }
    }
    std::string problem = "stale";
    // With no settings file at all the result is empty settings and no problem text, unlike a file
    // that can't be parsed.
    std::filesystem::remove(dir / "settings.json");
    EXPECT_TRUE(readAdsSettings(dir / "settings.json", problem).appOpenAdUnit.empty());
    EXPECT_EQ(problem, "");
}

TEST_F(AdsSettingsTest, TheEngineReadsTheShippedSettingsAndLogsABrokenFile) {
    TestEngine shipped;
    const AdsSettings& settings = shipped.engine().ads().settings();
    EXPECT_EQ(settings.appOpenAdUnit, "test-app-open-unit");
    EXPECT_EQ(settings.termsUrl, "https://example.com/terms");
    EXPECT_EQ(settings.privacyUrl, "https://example.com/privacy");

    // Written before the engine is created, because the log is checked without a single step.
    // Bytes count from 1, so byte 4 is the "o" of "not", where the text stops matching any JSON
    // literal.
    write("{ not json");
    TestEngine broken(dir);
    EXPECT_TRUE(broken.log().contains("settings.json: not valid JSON (at byte 4); adverts run without settings"));
    EXPECT_TRUE(broken.engine().ads().settings().appOpenAdUnit.empty());
    // The engine must still run its frames after rejecting the settings.
    broken.step(3);
}

}  // namespace
}  // namespace lurk
