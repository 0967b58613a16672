#pragma once
// How a sound is made: the "generate" object of a sound file, read into layers the synthesiser
// mixes. The format is in content/README.md ("Sound files").

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/content_problems.h"

namespace lurk {

enum class SoundLayerKind { Tone, Sweep, Noise, Crackle };
enum class Waveform { Sine, Triangle, Square, Saw };
enum class NoiseColor { White, Pink, Brown };

// Attack rises to full, decay falls to the sustain level, release falls to silence at the
// layer's end. Seconds, except sustain (a level, 0..1).
struct SoundEnvelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.005f;
};

// A slow sine swing: `depth` is a fraction of the level (tremolo) or of the pitch (wobble).
struct SoundModulation {
    float rate = 0.0f;  // Hz
    float depth = 0.0f;
};

struct SoundLayer {
    SoundLayerKind kind = SoundLayerKind::Tone;
    Waveform wave = Waveform::Sine;        // tone, sweep
    float frequency = 440.0f;              // tone, sweep: Hz
    float to = 440.0f;                     // sweep: Hz at the layer's end
    NoiseColor color = NoiseColor::White;  // noise
    float rate = 20.0f;                    // crackle: clicks a second, on average
    float gain = 1.0f;
    float start = 0.0f;      // seconds into the sound
    float duration = -1.0f;  // seconds; below 0: to the sound's end
    SoundEnvelope envelope;
    SoundModulation tremolo;
    SoundModulation wobble;  // tone, sweep
    // Two-pole filters, 0 for none: lowpass and highpass cut-offs, a bandpass centre; Hz.
    float lowpass = 0.0f;
    float highpass = 0.0f;
    float bandpass = 0.0f;
    float q = 0.707f;  // the filters' resonance
};

struct SoundRecipe {
    std::vector<SoundLayer> layers;
    uint32_t seed = 1;   // noise and crackle draw from it, so a recipe always sounds the same
    float gain = 1.0f;   // of the mix
    float drive = 0.0f;  // saturation of the mix: 0 none, higher is harsher
    bool loop = false;   // the end runs on into the start without a seam
};

// Longest sound a recipe may make, and most layers: a typo cannot ask for gigabytes.
constexpr float kMaxGeneratedSeconds = 600.0f;
constexpr size_t kMaxSoundLayers = 16;

// Reads a "generate" object: one layer (an object with "kind"), or {"layers": [...]} with the
// mix's own keys. Each fault is told to `problems` with its place in the object
// ("layers[1].envelope.decay"); returns false once it has told every one.
bool readSoundRecipe(const nlohmann::json& j, SoundRecipe& out, ContentProblems& problems);

}  // namespace lurk
