#pragma once
// Makes a sound from its recipe: 16-bit mono PCM at SoundClip::kSampleRate, the same samples on
// every run and machine for the same recipe.

#include <cstdint>
#include <vector>

#include "engine/audio/sound_recipe.h"

namespace lurk {

// `lengthSeconds` of sound (rounded to whole samples); a recipe with no layers is silence.
std::vector<int16_t> synthesize(const SoundRecipe& recipe, float lengthSeconds);

}  // namespace lurk
