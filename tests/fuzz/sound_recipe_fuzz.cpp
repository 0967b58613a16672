// libFuzzer target for the sound recipe reader: any bytes as the "generate" object of a sound
// file. A recipe it accepts is made into a short sound.
//
// Beyond "never crashes", it checks on every input:
// - a refused recipe says why, and an accepted one has no problem told;
// - an accepted recipe makes exactly the samples asked for, the same ones twice.
// The sound is kept short (50 ms) so that a recipe's own length never slows the search.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/synthesizer.h"
#include "platform/audio.h"

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "sound_recipe_fuzz: broken promise: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    lurk::SoundRecipe recipe;
    int problems = 0;
    lurk::ContentProblems told([&](const std::string&, const std::string& message) {
        check(!message.empty(), "a problem says what is wrong");
        ++problems;
    });
    const bool ok = lurk::readSoundRecipe(json, recipe, told);
    check(ok == (problems == 0), "a recipe is refused exactly when a problem is told");
    if (!ok) return 0;
    check(!recipe.layers.empty() && recipe.layers.size() <= lurk::kMaxSoundLayers,
          "an accepted recipe has 1 to 16 layers");
    constexpr float kLength = 0.05f;
    const auto samples = lurk::synthesize(recipe, kLength);
    check(samples.size() == static_cast<size_t>(std::lround(kLength * lurk::SoundClip::kSampleRate)),
          "the sound is as long as asked");
    check(lurk::synthesize(recipe, kLength) == samples, "the same recipe makes the same samples");
    return 0;
}
