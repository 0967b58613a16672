/*
 * Plays sounds through OpenAL Soft and measures what comes out. Most tests build a scene from JSON
 * text, let the engine run a frame, then have a loopback device mix into a float buffer whose
 * loudness, pitch or balance between the ears is checked. Others count the voices the output
 * holds, to see when they are taken and given back. The engine must step before the mix is
 * rendered, since scene changes are read back from the mix only after a frame. The last two tests
 * open a device by name or by default instead of a loopback.
 */
#include "engine/audio/openal_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "support/test_engine.h"

namespace lurk {
namespace {

// No test may reach a real sound card. OpenAL Soft reads its drivers once, at its first call,
// which comes after every static of this program is set.
const bool kSilentDriver = [] { return ::setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

// Frames per second of the mix. It turns times into frame counts in the tests below: kRate / 20 is
// 2205 frames, or 0.05 s.
constexpr int kRate = 44100;
// The two limits lie a factor of 100 apart, so a level between them fails both kinds of check
// instead of passing as either.
constexpr double kHeard = 0.01;   // RMS of a sound plainly there
constexpr double kSilent = 1e-4;  // RMS of nothing but rounding

std::filesystem::path audioContent() { return sourceDir() / "tests" / "scenes" / "audio"; }

// Both arguments are pasted into the JSON as text: place must be a whole array, and fields a list
// of key and value pairs without a leading comma, since the comma is added here when fields is not
// empty.
std::string speaker(const std::string& fields, const std::string& place = "[0, 0, 0]") {
    return R"({"name": "Speaker", "position": )" + place +
           R"(, "components": [{"type": "AudioSource", "clip": "sound:Hum", "loop": true)" +
           (fields.empty() ? "" : ", " + fields) + "}]}";
}

struct Level {
    double left = 0.0;
    double right = 0.0;
    // The root of the mean of the two squares, so a sound in one ear still counts: left 0.3 and
    // right 0 give about 0.21.
    double both() const { return std::sqrt((left * left + right * right) / 2.0); }
};

class OpenAlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kSilentDriver);
        std::string problem;
        // On failure the pointer is null and problem holds the reason, which the assertion prints.
        // Failing here in SetUp keeps the test body from running with a null output.
        al = OpenAlAudio::openLoopback(game.engine(), kRate, problem);
        ASSERT_TRUE(al) << problem;
    }

    // Takes the objects without the surrounding list, joined by commas when there are several. The
    // step gives them one frame before a test touches them.
    void load(const std::string& objects) {
        game.loadText(R"({"objects": [)" + objects + "]}");
        game.step();
    }
    // Looked up again at each call, so the lambdas in the case tables can be built before the
    // first load and still find the source when they run.
    AudioSource& source() { return game.component<AudioSource>("Speaker"); }
    Audio& audio() { return game.engine().audio(); }

    // A frame, then the mix once its gain and pitch ramps have settled.
    Level listen() {
        game.step();
        std::vector<float> mix;
        // These 2048 frames, about 46 ms, are only a warm-up. The measured stretch is the 8192
        // frames after them, about 186 ms.
        al->render(2048, mix);
        al->render(8192, mix);
        Level level;
        // Samples are interleaved, left at even places and right at odd ones, so half the buffer's
        // size is the number of frames.
        for (size_t i = 0; i + 1 < mix.size(); i += 2) {
            level.left += mix[i] * mix[i];
            level.right += mix[i + 1] * mix[i + 1];
        }
        // An empty mix would divide zero by zero and give NaN. Comparisons with NaN are false, so
        // both the heard and the silent checks would then fail.
        level.left = std::sqrt(level.left / (mix.size() / 2));
        level.right = std::sqrt(level.right / (mix.size() / 2));
        return level;
    }

    TestEngine game{audioContent()};
    std::unique_ptr<OpenAlAudio> al;  // after the engine: it goes first
};

// The sound is measured before, during and after each silencing. The first reading proves there
// was something to silence, the last that the silence was not permanent.
TEST_F(OpenAlAudioTest, EachWayOfSilencingASourceIsHeardAndUndone) {
    struct Case {
        const char* name;
        std::function<void()> silence;
        std::function<void()> undo;
    };
    // Stop and switching off are undone with a new play(), while the volume and pause cases expect
    // the same playback to come back without one.
    const Case cases[] = {
        {"stop", [this] { source().stop(); }, [this] { source().play(); }},
        {"volume 0", [this] { source().setVolume(0.0f); }, [this] { source().setVolume(1.0f); }},
        {"master volume 0", [this] { audio().setMasterVolume(0.0f); }, [this] { audio().setMasterVolume(1.0f); }},
        {"pause", [this] { audio().setPaused(true); }, [this] { audio().setPaused(false); }},
        {"switched off", [this] { game.object("Speaker").setActive(false); },
         [this] {
             game.object("Speaker").setActive(true);
             source().play();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(speaker(""));
        source().play();
        EXPECT_GT(listen().both(), kHeard);
        c.silence();
        EXPECT_LT(listen().both(), kSilent);
        c.undo();
        EXPECT_GT(listen().both(), kHeard);
    }
}

// The counts after switching off and after loading the empty scene are read with no frame in
// between, so the voices must be released at once and not at the next step.
TEST_F(OpenAlAudioTest, ASourceSwitchedOffFreesItsVoice) {
    // Both objects are named Speaker, so the lookup by name reaches one of them. That one is
    // switched off below, and the other's voice must stay.
    load(speaker("") + "," + speaker(""));
    source().play();
    game.step();
    EXPECT_EQ(al->sourceCount(), 2u);
    game.object("Speaker").setActive(false);
    EXPECT_EQ(al->sourceCount(), 1u);
    game.engine().loadSceneText(R"({"objects": []})", "Empty.json");
    EXPECT_EQ(al->sourceCount(), 0u);
}

TEST_F(OpenAlAudioTest, PauseHoldsASoundStartedWhilePausedUntilResumed) {
    load(speaker(""));
    // The pause comes before play(), unlike the pause case above, where the sound is already
    // running. The last check shows that the play was held back and not dropped.
    audio().setPaused(true);
    source().play();
    EXPECT_LT(listen().both(), kSilent);
    audio().setPaused(false);
    EXPECT_GT(listen().both(), kHeard);
}

// Each case compares the loudness at two distances, so the clip's own level cancels out.
TEST_F(OpenAlAudioTest, DistanceFadesBySpatialBlendAndRolloff) {
    struct Case {
        const char* fields;
        float near, far;
        double ratio, tolerance;  // loudness far / near
    };
    // With the linear curve the gain is 1 at 1 m and 0 at maxDistance. For 100 m that gives 98/99
    // at 2 m and 50/99 at 50 m, a ratio of about 0.51. The logarithmic curve goes as 1 / distance,
    // so 2 m against 20 m gives 0.1. Past maxDistance it stops falling, so with a limit of 5 the
    // levels at 5 m and 50 m are equal.
    const Case cases[] = {
        {R"("spatialBlend": 0, "rolloffMode": "linear", "maxDistance": 10)", 2, 50, 1.0, 0.05},
        {R"("spatialBlend": 1, "rolloffMode": "linear", "maxDistance": 10)", 2, 50, 0.0, 0.001},
        {R"("spatialBlend": 1, "rolloffMode": "linear", "maxDistance": 100)", 2, 50, (1 - 49 / 99.0) / (1 - 1 / 99.0),
         0.05},
        {R"("spatialBlend": 1, "rolloffMode": "logarithmic")", 2, 20, 0.1, 0.02},
        {R"("spatialBlend": 1, "rolloffMode": "logarithmic", "maxDistance": 5)", 5, 50, 1.0, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        double level[2];
        for (int i = 0; i < 2; ++i) {
            const float distance = i == 0 ? c.near : c.far;
            load(speaker(c.fields, "[0, 0, " + std::to_string(distance) + "]"));
            source().play();
            level[i] = listen().both();
        }
        // The near level is the divisor below, so it has to be plainly above zero before the ratio
        // means anything.
        ASSERT_GT(level[0], kHeard);
        EXPECT_NEAR(level[1] / level[0], c.ratio, c.tolerance);
    }
}

TEST_F(OpenAlAudioTest, TheListenerIsTheMainCameraElseThePlayer) {
    // The sound is 1 m to the right of (100, 0, 0) facing +Z, and out of reach of the origin.
    const std::string sound =
        speaker(R"("spatialBlend": 1, "rolloffMode": "linear", "maxDistance": 10)", "[101, 0, 0]");
    struct Case {
        const char* listener;
        bool heard;
        // Read only when heard is true, as a silent mix has no louder side.
        bool onTheRight;
    };
    // Turning the camera by 180 degrees moves the sound from the right ear to the left, which
    // shows that the listener's rotation counts as well as its position. The last object stands in
    // the same spot without a tag and must not be taken as the listener.
    const Case cases[] = {
        {R"({"name": "Eye", "tag": "MainCamera", "position": [100, 0, 0], "components": [{"type": "Camera"}]})", true,
         true},
        {R"({"name": "Eye", "tag": "MainCamera", "position": [100, 0, 0], "rotation": [0, 180, 0],
             "components": [{"type": "Camera"}]})",
         true, false},
        {R"({"name": "Body", "tag": "Player", "position": [100, 0, 0]})", true, true},
        {R"({"name": "Nobody", "position": [100, 0, 0]})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listener);
        load(std::string(c.listener) + "," + sound);
        source().play();
        const Level level = listen();
        if (!c.heard) {
            EXPECT_LT(level.both(), kSilent);
            continue;
        }
        EXPECT_GT(level.both(), kHeard);
        if (c.onTheRight) {
            EXPECT_GT(level.right, level.left * 1.5);
        } else {
            EXPECT_GT(level.left, level.right * 1.5);
        }
    }
}

// A 440 Hz hum coming at the listener at 50 m/s sounds at 440 * 343.3 / (343.3 - 50) Hz.
TEST_F(OpenAlAudioTest, MotionShiftsThePitchByTheDopplerLevel) {
    // At level 1 the expected pitch is about 515 Hz, at level 0 the plain 440 Hz. The 2 percent
    // tolerance is about 10 Hz, far less than the 75 Hz between them.
    for (const auto& [doppler, expected] : {std::pair{1.0, 440.0 * 343.3 / 293.3}, std::pair{0.0, 440.0}}) {
        SCOPED_TRACE(doppler);
        load(speaker(R"("spatialBlend": 1, "dopplerLevel": )" + std::to_string(doppler), "[0, 0, 60]"));
        source().play();
        int crossings = 0;
        int frames = 0;
        float last = 0.0f;
        std::vector<float> mix;
        for (int frame = 0; frame < 25; ++frame) {
            // Frame 0 puts the source where it was loaded, at 60 m, so the motion starts without a
            // jump and ends at 36 m.
            game.object("Speaker").transform().setPosition({0.0f, 0.0f, 60.0f - static_cast<float>(frame)});
            game.step();  // 1 m in 0.02 s
            // As much sound is mixed as the frame lasts, about 882 frames for 0.02 s, so the mix
            // keeps pace with the motion.
            al->render(static_cast<int>(kRate * game.dt), mix);
            if (frame < 5) continue;  // until the pitch has settled
            for (size_t i = 0; i < mix.size(); i += 2) {
                // Counts sign changes in the left channel, two for each cycle. A stray one at the
                // start, where last is still 0, weighs little against the roughly 352 that 440 Hz
                // gives in the 0.4 s counted.
                if ((mix[i] > 0.0f) != (last > 0.0f)) ++crossings;
                last = mix[i];
            }
            frames += static_cast<int>(mix.size() / 2);
        }
        EXPECT_NEAR(crossings / 2.0 / (frames / static_cast<double>(kRate)), expected, expected * 0.02);
    }
}

TEST_F(OpenAlAudioTest, OneShotsAreHeardAndFreedWhenDone) {
    const SoundClip* blip = game.engine().assets().sound("Blip");
    ASSERT_NE(blip, nullptr);
    struct Case {
        const char* name;
        std::function<void()> play;
    };
    const Case cases[] = {
        {"at a point",
         [&] {
             audio().playClipAtPoint(blip, {0.0f, 0.0f, 2.0f});
         }},
        {"from a source", [&] { source().playOneShot(*blip); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(speaker(""));
        // Taken before the one-shot starts, so that a voice held by the looping source itself is
        // not mistaken for it.
        const size_t voices = al->sourceCount();
        c.play();
        game.step();
        EXPECT_EQ(al->sourceCount(), voices + 1);
        std::vector<float> mix;
        // 0.05 s, half of the blip, so it is still sounding. The peak is measured and not the RMS,
        // as listen() would render past the end of so short a clip.
        al->render(kRate / 20, mix);
        double peak = 0.0;
        for (float s : mix) peak = std::max(peak, std::abs(static_cast<double>(s)));
        EXPECT_GT(peak, 0.05);
        al->render(kRate / 5, mix);  // past its 0.1 s
        game.step();
        EXPECT_EQ(al->sourceCount(), voices);
    }
}

// The hum is started as a one-shot, so it has a voice besides the source's own. A count of 0 right
// after switching off means both are gone.
TEST_F(OpenAlAudioTest, AOneShotStopsWithTheSourceThatPlayedIt) {
    load(speaker(""));
    source().playOneShot(*game.engine().assets().sound("Hum"));
    EXPECT_GT(listen().both(), kHeard);
    game.object("Speaker").setActive(false);
    EXPECT_EQ(al->sourceCount(), 0u);
    EXPECT_LT(listen().both(), kSilent);
}

TEST_F(OpenAlAudioTest, TwoEnginesSideBySideEachHearOnlyTheirOwn) {
    TestEngine other{audioContent()};
    std::string problem;
    auto otherAl = OpenAlAudio::openLoopback(other.engine(), kRate, problem);
    ASSERT_TRUE(otherAl) << problem;
    other.loadText(R"({"objects": [)" + speaker("") + "]}");
    load(speaker(""));
    source().play();
    other.step();
    EXPECT_GT(listen().both(), kHeard);
    std::vector<float> mix;
    otherAl->render(4096, mix);
    // Compared with exactly zero and not with kSilent: the slightest leak from the other engine
    // must show. ASSERT stops at the first bad sample instead of reporting thousands.
    for (float s : mix) ASSERT_EQ(s, 0.0f);
}

TEST(OpenAlDeviceTest, ADeviceThatCannotOpenGivesAProblemAndTheGameRunsOn) {
    ASSERT_TRUE(kSilentDriver);
    TestEngine game{audioContent()};
    std::string problem;
    // A failed open returns null and explains itself in problem. The engine is then used as usual,
    // and the source must still report that it plays, so game logic can rely on isPlaying()
    // without a device.
    EXPECT_EQ(OpenAlAudio::open(game.engine(), problem, "No Such Device"), nullptr);
    EXPECT_EQ(problem, "could not open \"No Such Device\"; the game runs without sound");
    game.loadText(R"({"objects": [)" + speaker(R"("playOnAwake": true)") + "]}");
    game.step(3);
    EXPECT_TRUE(game.component<AudioSource>("Speaker").isPlaying());
}

TEST(OpenAlDeviceTest, WithoutASoundCardTheNullDriverPlaysSilently) {
    ASSERT_TRUE(kSilentDriver);
    TestEngine game{audioContent()};
    std::string problem;
    auto al = OpenAlAudio::open(game.engine(), problem);
    ASSERT_TRUE(al) << problem;
    game.loadText(R"({"objects": [)" + speaker(R"("playOnAwake": true)") + "]}");
    game.step(3);
    EXPECT_EQ(al->sourceCount(), 1u);
    // Three frames have run, yet one start is recorded: playOnAwake starts the source once, not
    // once a frame.
    EXPECT_EQ(game.engine().audio().played().size(), 1u);
}

}  // namespace
}  // namespace lurk
