/*
 * Turns JSON recipes into 16-bit samples and measures the result. Good recipes are parsed by
 * readSoundRecipe, passed to synthesize with a length in seconds, and judged by sample count, by
 * RMS over chosen spans or by comparing whole buffers. Bad recipes go through a table that checks
 * the place and the wording of the one problem reported. The last tests go through Assets, first
 * with files written to a temporary folder and then with the game's own content.
 */
#include "engine/audio/synthesizer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "platform/assets.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void. A bad
// recipe therefore fails the test but is still returned.
SoundRecipe recipeOf(const std::string& json) {
    SoundRecipe recipe;
    ContentProblems problems("recipe");
    EXPECT_TRUE(readSoundRecipe(nlohmann::json::parse(json), recipe, problems)) << problems.text();
    return recipe;
}

// Works on samples from first up to but not including last, scaled so that full range is 1. last
// is cut to the size, so the default means up to the end, and an empty span gives 0 instead of a
// division by zero.
double rms(const std::vector<int16_t>& samples, size_t first = 0, size_t last = SIZE_MAX) {
    last = std::min(last, samples.size());
    double sum = 0.0;
    for (size_t i = first; i < last; ++i) sum += (samples[i] / 32767.0) * (samples[i] / 32767.0);
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

TEST(SynthesizerTest, MakesExactlyTheLengthAsked) {
    const SoundRecipe tone = recipeOf(R"({"kind": "tone", "frequency": 440})");
    SoundRecipe loop = tone;
    loop.loop = true;
    for (const float length : {0.0f, 0.08f, 1.2f, 12.0f}) {
        // Rounded and not cut off, since 0.08 has no exact float and the product may fall just
        // below 3528. A length of 0 must give no samples at all.
        const auto expected = static_cast<size_t>(std::lround(length * SoundClip::kSampleRate));
        EXPECT_EQ(synthesize(tone, length).size(), expected) << length;
        EXPECT_EQ(synthesize(loop, length).size(), expected) << length << " looped";
    }
}

TEST(SynthesizerTest, TheSameRecipeMakesTheSameSamplesAndTheSeedChangesTheNoise) {
    // Both layers are built on random values, so the whole buffer depends on the seed. Equal
    // buffers from two separate parses show that no random state carries over from one call to the
    // next.
    const char* json = R"({"seed": 7, "layers": [{"kind": "noise", "color": "pink", "lowpass": 900},
                                                 {"kind": "crackle", "rate": 50, "bandpass": 2000, "q": 3}]})";
    const auto first = synthesize(recipeOf(json), 0.5f);
    EXPECT_EQ(synthesize(recipeOf(json), 0.5f), first);
    SoundRecipe reseeded = recipeOf(json);
    reseeded.seed = 8;
    EXPECT_NE(synthesize(reseeded, 0.5f), first);
}

TEST(SynthesizerTest, ALayerSoundsOnlyWithinItsSpan) {
    const auto samples = synthesize(recipeOf(R"({"layers": [{"kind": "tone", "frequency": 300, "start": 0.5,
                                                             "duration": 0.2}]})"),
                                    1.0f);
    // At 44100 samples a second the layer starts at 0.5 s and lasts 0.2 s, which is 8820 samples.
    // Outside that span the samples are whole-number zeros, so the RMS can be compared with
    // exactly 0.
    const size_t start = 22050, end = start + 8820;
    EXPECT_EQ(rms(samples, 0, start), 0.0);
    EXPECT_GT(rms(samples, start, end), 0.5);  // a full sine is 0.707
    EXPECT_EQ(rms(samples, end), 0.0);
}

TEST(SynthesizerTest, AnEnvelopeDecaysToItsSustainAndReleasesToSilence) {
    const auto samples = synthesize(recipeOf(R"({"kind": "tone", "frequency": 500,
                     "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.25, "release": 0.2}})"),
                                    1.0f);
    const double held = rms(samples, 22050, 26460);  // 0.5 .. 0.6 s: at the sustain level
    // A full sine has an RMS of the square root of 0.5, and the sustain level scales it: 0.25 *
    // 0.707 is about 0.177. Attack and decay are over by 0.11 s, well before this span.
    EXPECT_NEAR(held, 0.25 * std::sqrt(0.5), 0.01);
    EXPECT_GT(rms(samples, 441, 1323), held * 2);  // 0.01 .. 0.03 s: still decaying
    // 43659 is 44100 - 441. The release falls inside the length asked for and does not lengthen
    // the sound.
    EXPECT_LT(rms(samples, 43659), held * 0.05);   // the last 10 ms: released
}

TEST(SynthesizerTest, DriveSaturatesWithoutLeavingTheRange) {
    const auto plain = synthesize(recipeOf(R"({"kind": "tone", "frequency": 200, "gain": 0.5})"), 0.2f);
    const auto driven = synthesize(recipeOf(R"({"kind": "tone", "frequency": 200, "gain": 0.5, "drive": 8})"), 0.2f);
    EXPECT_GT(rms(driven), rms(plain) * 1.5);  // squarer, so louder for the same peak
    EXPECT_LE(*std::max_element(driven.begin(), driven.end()), 32767);
}

TEST(SynthesizerTest, ALoopRunsOnIntoItsStartWithoutAClick) {
    // 443.3 Hz does not fit 1 s a whole number of times: without the blend the seam jumps.
    const char* json = R"({"loop": true, "layers": [{"kind": "tone", "frequency": 443.3, "gain": 0.5},
                                                    {"kind": "noise", "color": "brown", "lowpass": 200, "gain": 0.5}]})";
    const auto samples = synthesize(recipeOf(json), 1.0f);
    double largestStep = 0.0;
    // The samples are promoted to int before they are subtracted, so the difference cannot
    // overflow. Adding 0.0 makes it a double, as std::max needs both arguments of one type.
    for (size_t i = 1; i < samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1] + 0.0));
    // When the loop repeats, the last sample is followed by the first. That step may be little
    // larger than the largest one inside the sound, otherwise it is heard as a click.
    EXPECT_LE(std::abs(samples.front() - samples.back() + 0.0), largestStep * 1.5);
}

// name becomes part of the test's name, so it may hold only letters, digits and underscores. where
// is the full path inside the recipe, empty for the recipe itself, and says is a piece of the
// message, not all of it.
struct BadRecipe {
    const char* name;
    const char* json;
    const char* where;
    const char* says;
};

// GoogleTest finds this by its name and namespace and uses it to show the parameter. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const BadRecipe& bad, std::ostream* out) { *out << bad.json; }

class SoundRecipeErrorTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(SoundRecipeErrorTest, NamesThePlaceAndWhatWasExpected) {
    SoundRecipe recipe;
    std::vector<std::pair<std::string, std::string>> problems;
    // This constructor hands each problem to a callback with place and message apart, so the two
    // can be checked separately.
    ContentProblems told([&](const std::string& where, const std::string& m) { problems.emplace_back(where, m); });
    EXPECT_FALSE(readSoundRecipe(nlohmann::json::parse(GetParam().json), recipe, told));
    // Exactly one problem: a mistake must not bring others in its wake. It is an ASSERT because
    // the lines below read the first element.
    ASSERT_EQ(problems.size(), 1u) << GetParam().json;
    EXPECT_EQ(problems[0].first, GetParam().where);
    EXPECT_NE(problems[0].second.find(GetParam().says), std::string::npos) << problems[0].second;
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, SoundRecipeErrorTest,
    ::testing::Values(
        BadRecipe{"NotAnObject", R"(3)", "", "expected a recipe"},
        BadRecipe{"UnknownKind", R"({"kind": "buzz"})", "kind",
                  "expected \"tone\", \"sweep\", \"noise\" or \"crackle\""},
        BadRecipe{"ToneWithoutFrequency", R"({"kind": "tone"})", "frequency", "missing"},
        BadRecipe{"SweepWithoutEnd", R"({"kind": "sweep", "frequency": 100})", "to", "missing"},
        BadRecipe{"FrequencyOutOfRange", R"({"kind": "tone", "frequency": 0})", "frequency",
                  "expected a number from 1 to 20000"},
        BadRecipe{"KeyOfAnotherKind", R"({"kind": "noise", "rate": 5})", "rate", "only a crackle layer"},
        BadRecipe{"UnknownKey", R"({"kind": "noise", "colour": "pink"})", "colour", "unknown key"},
        BadRecipe{"NoLayers", R"({"layers": []})", "layers", "a list of 1 to 16 layers"},
        BadRecipe{"DeepInALayer", R"({"layers": [{"kind": "noise"}, {"kind": "noise", "envelope": {"sustain": 2}}]})",
                  "layers[1].envelope.sustain", "from 0 to 1"},
        BadRecipe{"NegativeSeed", R"({"seed": -1, "layers": [{"kind": "noise"}]})", "seed", "whole number"},
        BadRecipe{"UnknownWave", R"({"kind": "tone", "frequency": 50, "wave": "pulse"})", "wave", "\"saw\""}),
    [](const ::testing::TestParamInfo<BadRecipe>& info) { return std::string(info.param.name); });

class SoundFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders, and TearDown can delete the whole tree.
        root =
            std::filesystem::temp_directory_path() / ("lurk-sounds-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "sounds");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before Assets reads it.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root / "sounds" / (name + ".json")) << text;
    }

    std::filesystem::path root;
};

// Without a generate key the clip still loads and keeps its length, but has no samples. Code that
// plays clips must expect an empty buffer.
TEST_F(SoundFileTest, AFileWithOnlyALengthIsSilence) {
    write("Old", R"({ "length": 1.5 })");
    Assets assets(root);
    const SoundClip* sound = assets.sound("Old");
    ASSERT_NE(sound, nullptr) << assets.problem();
    EXPECT_FLOAT_EQ(sound->length, 1.5f);
    EXPECT_TRUE(sound->samples().empty());
}

TEST_F(SoundFileTest, ABrokenRecipeNamesTheFileAndThePlace) {
    write("Bad", R"({ "length": 1, "generate": { "layers": [ { "kind": "tone", "frequency": "high" } ] } })");
    write("Long", R"({ "length": 3600, "generate": { "kind": "noise" } })");
    Assets assets(root);
    // problem() is read right after the lookup it belongs to, as the second failure replaces the
    // first one's text.
    EXPECT_EQ(assets.sound("Bad"), nullptr);
    EXPECT_EQ(assets.problem(),
              "sounds/Bad.json: generate.layers[0].frequency: expected a number from 1 to 20000, got \"high\"");
    EXPECT_EQ(assets.sound("Long"), nullptr);
    EXPECT_EQ(assets.problem(), "sounds/Long.json: length: a generated sound lasts at most 600 seconds, got 3600");
}

// Every sound the game ships is made by a recipe, of its stated length, and can be heard.
TEST(ContentSoundsTest, EverySoundIsGeneratedAtItsLengthAndAudible) {
    Assets assets(sourceDir() / "content");
    // The names are listed by hand, so a new sound is checked only once it is added here.
    for (const char* name : {"DangerAmbience", "DoorClose", "DoorOpen", "DoorTry", "DoorUnlock", "Pickup", "Footstep",
                             "HeartBeat", "JumpScare", "Whisper", "EnemyHit", "Ambience", "MenuClick"}) {
        const SoundClip* sound = assets.sound(name);
        ASSERT_NE(sound, nullptr) << assets.problem();
        EXPECT_EQ(sound->samples().size(), static_cast<size_t>(std::lround(sound->length * SoundClip::kSampleRate)))
            << name;
        EXPECT_GT(rms(sound->samples()), 0.01) << name << " is all but silent";
    }
}

}  // namespace
}  // namespace lurk
