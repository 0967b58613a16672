/*
 * Checks sliders, buttons, images, clip players and audio sources through their own calls, and the
 * advert and address-opening services beside them. Widget events are watched through other
 * objects: the content wires a change or a click to switch an object off, so whether that object
 * is still active tells if the event fired. Timed tests run to one 0.02 s frame short of the end
 * and then step once more, which pins the end to a single frame.
 */
#include <gtest/gtest.h>

#include "engine/core/engine_side.h"
#include "platform/ads.h"
#include "platform/app.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Widgets, clips, sounds and adverts hold exact state with no window and no sound device.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Label", "components": [ { "type": "Text", "text": "Hi" } ] },
    { "name": "Bar", "components": [ { "type": "Image", "fillAmount": 3 } ] },
    { "name": "Volume",
      "components": [ { "type": "Slider", "minValue": 1, "maxValue": 100, "value": 500,
                        "onValueChanged": [ { "target": "@Label", "call": "SetActive", "arg": false },
                                            { "target": "@Echo", "call": "Slider.SetValue" } ] } ] },
    { "name": "Echo", "components": [ { "type": "Slider", "maxValue": 1000 } ] },
    { "name": "Go",
      "components": [ { "type": "Button",
                        "onClick": [ { "target": "@Bar", "call": "SetActive", "arg": false } ] } ] },
    { "name": "Screen",
      "components": [ { "type": "ClipPlayer", "clips": [ { "name": "Fade", "length": 1 },
                                                         { "name": "Spin", "length": 0.5, "loop": true } ] } ] },
    { "name": "Speaker",
      "components": [ { "type": "AudioSource", "clip": { "name": "Creak", "length": 1.5 }, "volume": 7 } ] }
  ]
})";

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadText(kScene);
        game.step(1);
    }
    TestEngine game;
};

TEST_F(WidgetsTest, SliderHoldsItsValueInRangeAndReportsChanges) {
    auto& volume = game.component<Slider>("Volume");
    EXPECT_FLOAT_EQ(volume.value(), 100.0f);  // the content's 500, clamped
    // Below the minimum of 1, so it is held there. The move from 100 to 1 is a change and fires
    // both listeners: Label goes off and Echo receives the value.
    volume.setValue(-3.0f);
    EXPECT_FLOAT_EQ(volume.value(), 1.0f);
    EXPECT_FALSE(game.object("Label").activeSelf());
    EXPECT_FLOAT_EQ(game.component<Slider>("Echo").value(), 1.0f);  // the new value passed on

    // Label is switched back on so that it can show whether the next calls fire the event.
    game.object("Label").setActive(true);
    volume.setValue(1.0f);  // no change, no event
    EXPECT_TRUE(game.object("Label").activeSelf());
    // This is a real change, from 1 to 40, but a silent one, so Label stays on.
    volume.setValueWithoutNotify(40.0f);
    EXPECT_TRUE(game.object("Label").activeSelf());
    EXPECT_FLOAT_EQ(volume.value(), 40.0f);

    volume.wholeNumbers = true;
    volume.setValue(40.6f);
    EXPECT_FLOAT_EQ(volume.value(), 41.0f);
}

TEST_F(WidgetsTest, ButtonClicksOnlyWhenInteractableAndOn) {
    auto& button = game.component<Button>("Go");
    // Bar goes off on a click that gets through. The two blocks are tried one at a time, each with
    // the other lifted, so neither can hide a failure of the other.
    button.interactable = false;
    button.click();
    EXPECT_TRUE(game.object("Bar").activeSelf());
    button.interactable = true;
    button.setEnabled(false);
    button.click();
    EXPECT_TRUE(game.object("Bar").activeSelf());
    button.setEnabled(true);
    button.click();
    EXPECT_FALSE(game.object("Bar").activeSelf());
}

TEST_F(WidgetsTest, ImageFillIsHeldWithinZeroAndOne) {
    auto& bar = game.component<Image>("Bar");
    // The content asks for 3, which loading already holds to 1.
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
    bar.setFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.0f);
    bar.setFillAmount(0.25f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.25f);
}

TEST_F(WidgetsTest, ClipsPlayOneAtATimeAndEndOnTime) {
    auto& screen = game.component<ClipPlayer>("Screen");
    screen.play("Fade");
    // 0.98 s is one frame short of Fade's length of 1 s; the step after it reaches the end.
    game.runFor(0.98);
    EXPECT_TRUE(screen.isPlaying("Fade"));
    game.step(1);
    EXPECT_FALSE(screen.isPlaying());
    // The name of the last clip stays after it has ended, so a current clip does not mean that one
    // is playing.
    EXPECT_EQ(screen.currentClip(), "Fade");

    screen.play("Spin");
    // Four times Spin's length of 0.5 s.
    game.runFor(2.0);
    EXPECT_TRUE(screen.isPlaying("Spin"));  // a looping clip plays on
    screen.play("Fade");
    EXPECT_FALSE(screen.isPlaying("Spin"));

    // Asking for an unknown clip still stops Fade, which was playing, and leaves a line in the
    // log.
    screen.play("Nope");
    EXPECT_FALSE(screen.isPlaying());
    EXPECT_TRUE(game.log().contains("ClipPlayer on Screen: no clip \"Nope\""));
}

TEST_F(WidgetsTest, ClipsStandStillAtTimeScaleZero) {
    auto& screen = game.component<ClipPlayer>("Screen");
    screen.play("Fade");
    game.engine().time().setTimeScale(0.0f);
    // Five times the clip's length in real time, yet none of it counts for the clip.
    game.runFor(5.0);
    EXPECT_TRUE(screen.isPlaying("Fade"));
}

TEST_F(WidgetsTest, AudioSourcesHoldVolumeAndPlayForTheClipsLength) {
    auto& speaker = game.component<AudioSource>("Speaker");
    EXPECT_FLOAT_EQ(speaker.volume(), 1.0f);  // the content's 7, held
    speaker.setVolume(-1.0f);
    EXPECT_FLOAT_EQ(speaker.volume(), 0.0f);
    speaker.setVolume(0.5f);

    speaker.play();
    game.engine().time().setTimeScale(0.0f);  // sound runs on real time
    // 1.48 s and one frame more make Creak's 1.5 s. The time scale is zero throughout, so an
    // ending here can only come from real time.
    game.runFor(1.48);
    EXPECT_TRUE(speaker.isPlaying());
    game.step(1);
    EXPECT_FALSE(speaker.isPlaying());

    const auto& played = game.engine().audio().played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "Creak");
    EXPECT_EQ(played[0].source, "Speaker");
    // The record holds the source's volume of 0.5, set before the play.
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);

    game.engine().audio().setMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), 1.0f);
    game.engine().audio().setMasterVolume(-2.0f);
    EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), 0.0f);
}

TEST(AdsTest, TheStandInRecordsEveryRequest) {
    Ads ads;
    bool completed = false;
    ads.initialize();
    ads.showInterstitial();
    // The callback writes to a local variable, and no frame is run before it is checked: the
    // reward is reported within the call itself.
    ads.showRewarded([&completed](bool done) { completed = done; });
    ads.setConsent(true);
    // Initializing and giving consent are recorded too, so the interstitial is at index 1 and the
    // consent at index 3.
    ASSERT_EQ(ads.requests().size(), 4u);
    EXPECT_EQ(ads.requests()[1].kind, "interstitial");
    EXPECT_EQ(ads.requests()[3].detail, "true");
    EXPECT_TRUE(completed);
    EXPECT_EQ(ads.count("interstitial"), 1);
}

}  // namespace
}  // namespace lurk

namespace lurk {
namespace {

// Only the addresses the settings name can be opened; content cannot send the player elsewhere.
TEST(OpenUrlTest, OpensOnlyTheAddressesTheSettingsName) {
    TestEngine game;
    App& app = game.engine().app();
    std::vector<std::string> handedToBrowser;
    // The opener is replaced by one that only notes the address, so the test starts no browser.
    EngineSide::setUrlOpener(app, [&](const std::string& url) { handedToBrowser.push_back(url); });
    EXPECT_TRUE(app.openUrl("https://example.com/privacy"));
    EXPECT_TRUE(app.openUrl("https://example.com/terms"));
    // It shares its host with the two accepted pages, so a matching host alone is not enough.
    EXPECT_FALSE(app.openUrl("https://example.com/elsewhere"));
    EXPECT_FALSE(app.openUrl("file:///etc/passwd"));
    EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://example.com/privacy", "https://example.com/terms"}));
    // Both lists hold the same two addresses in the same order: a refused one is neither recorded
    // nor handed on.
    EXPECT_EQ(handedToBrowser, app.openedUrls());
}

}  // namespace
}  // namespace lurk
