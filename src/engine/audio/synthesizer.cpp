/*
 * Renders a recipe's layers one after another into a mix of doubles, then turns the mix into
 * 16-bit samples. A LayerVoice makes a layer's raw signal sample by sample, with randomness from
 * NoiseSource and filtering by Biquad, and the envelope and gain scale it. Phase, filter memory
 * and generator state carry over between samples, so a voice must be run in time order from the
 * layer's start. Loops are rendered a little past their end, and that surplus is crossfaded into
 * the start before gain, drive and clipping.
 */
#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio.h"

namespace lurk {

namespace {

constexpr double kRate = SoundClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A loop's end is blended into its start over this long, so the seam has no click.
constexpr double kLoopBlendSeconds = 0.05;

// SplitMix64: small, fast and the same everywhere, unlike the standard library's distributions.
class NoiseSource {
public:
    explicit NoiseSource(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uses the top 53 bits, which a double holds exactly, so the largest result is 1 - 2^-53 and
    // cannot round up to 1.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double signedUnit() { return unit() * 2.0 - 1.0; }                       // [-1, 1)

private:
    uint64_t state_;
};

// A two-pole filter (the usual audio cookbook forms), run on one layer.
class Biquad {
public:
    enum class Shape { Lowpass, Highpass, Bandpass };
    Biquad(Shape shape, double frequency, double q) {
        // The cut-off is held just below half the sample rate. Beyond that sin(w), and with it
        // alpha, would turn negative and the filter's output would grow without bound. q is a
        // divisor below, so it must be above 0.
        const double w = kTwoPi * std::min(frequency, kRate * 0.49) / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (shape) {
            case Shape::Lowpass:
                b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
                break;
            case Shape::Highpass:
                b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
                break;
            case Shape::Bandpass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
    }
    double run(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older value is shifted first; the other way round, x2_ would receive the new sample.
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// `phase` counts cycles and must lie in [0, 1). The triangle, for instance, gives -1 at 0, 0 at
// 0.25 and 1 at 0.5.
double waveAt(Waveform wave, double phase) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Waveform::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Waveform::Saw:
            return 2.0 * phase - 1.0;
    }
    return 0.0;
}

// Level at `t` of a layer `span` seconds long; `released` is false for a loop's layer that runs
// on through the seam, which must not fade out.
double envelopeAt(const SoundEnvelope& e, double t, double span, bool released) {
    // An attack or decay of 0 skips its branch, so neither divides by zero. With attack 0.1, decay
    // 0.2 and sustain 0.5, t = 0.2 gives x = 0.5 and a level of 0.5 + 0.5 * 0.25 = 0.625.
    double level = e.sustain;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        const double x = 1.0 - (t - e.attack) / e.decay;
        level = e.sustain + (1.0 - e.sustain) * x * x;  // falls fast at first, as a struck thing does
    }
    if (released && e.release > 0.0) {
        const double left = span - t;
        if (left < e.release) {
            const double x = std::max(left, 0.0) / e.release;
            // Scales whatever level was reached, so a layer that ends during its attack or decay
            // still fades out. Halfway through the release the factor is 0.25.
            level *= x * x;
        }
    }
    return level;
}

double swing(const SoundModulation& m, double t) { return m.depth * std::sin(kTwoPi * m.rate * t); }

// One layer while it is rendered. It keeps a reference to the layer, which must outlive it.
class LayerVoice {
public:
    LayerVoice(const SoundLayer& layer, uint64_t seed) : layer_(layer), noise_(seed) {
        // The filters run in series in the order added here, and a cut-off of 0 adds none.
        if (layer.highpass > 0) filters_.emplace_back(Biquad::Shape::Highpass, layer.highpass, layer.q);
        if (layer.lowpass > 0) filters_.emplace_back(Biquad::Shape::Lowpass, layer.lowpass, layer.q);
        if (layer.bandpass > 0) filters_.emplace_back(Biquad::Shape::Bandpass, layer.bandpass, layer.q);
    }

    // The layer's raw signal at `t` seconds into a layer of `span` seconds.
    double next(double t, double span) {
        double value = 0.0;
        switch (layer_.kind) {
            case SoundLayerKind::Tone:
            case SoundLayerKind::Sweep: {
                double frequency = layer_.frequency;
                if (layer_.kind == SoundLayerKind::Sweep && span > 0.0) {
                    // Glides by equal ratios, as pitch is heard: from 100 to 400 Hz, the halfway
                    // point is 200 Hz. The start frequency is a divisor, so it must not be 0.
                    frequency *= std::pow(layer_.to / layer_.frequency, std::min(t / span, 1.0));
                }
                if (layer_.wobble.depth > 0.0f) frequency *= 1.0 + swing(layer_.wobble, t);
                value = waveAt(layer_.wave, phase_);
                // Adding up phase, where sin(f * t) would be simpler, lets the frequency change
                // without a jump in the wave. The floor below brings phase back into the range
                // waveAt needs.
                phase_ += frequency / kRate;
                phase_ -= std::floor(phase_);
                break;
            }
            case SoundLayerKind::Noise:
                value = colored(noise_.signedUnit());
                break;
            case SoundLayerKind::Crackle:
                // One draw a sample against this chance gives `rate` clicks a second on average. A
                // click lasts one sample, with strength 0.5 to 1 and either sign; the filters
                // below give it a longer body.
                if (noise_.unit() < layer_.rate / kRate) {
                    const double strength = 0.5 + 0.5 * noise_.unit();
                    value = noise_.unit() < 0.5 ? -strength : strength;
                }
                break;
        }
        for (Biquad& f : filters_) value = f.run(value);
        if (layer_.tremolo.depth > 0.0f) {
            // The factor starts at 1 and dips to 1 - depth, so tremolo lowers the level and does
            // not raise it.
            value *= 1.0 - layer_.tremolo.depth * (0.5 - 0.5 * std::cos(kTwoPi * layer_.tremolo.rate * t));
        }
        return value;
    }

private:
    double colored(double white) {
        switch (layer_.color) {
            case NoiseColor::White:
                return white;
            case NoiseColor::Pink: {
                // Paul Kellet's economy filter: about 3 dB less a octave, near unit level.
                pink_[0] = 0.99765 * pink_[0] + white * 0.0990460;
                pink_[1] = 0.96300 * pink_[1] + white * 0.2965164;
                pink_[2] = 0.57000 * pink_[2] + white * 1.0526913;
                return (pink_[0] + pink_[1] + pink_[2] + white * 0.1848) * 0.25;
            }
            case NoiseColor::Brown:
                // Dividing by 1.02 leaks the running sum back towards 0, which holds it within -1
                // to 1 however long the layer is.
                brown_ = (brown_ + 0.02 * white) / 1.02;
                return brown_ * 3.5;
        }
        return white;
    }

    const SoundLayer& layer_;
    NoiseSource noise_;
    std::vector<Biquad> filters_;
    double phase_ = 0.0;
    double pink_[3] = {0, 0, 0};
    double brown_ = 0.0;
};

}  // namespace

std::vector<int16_t> synthesize(const SoundRecipe& recipe, float lengthSeconds) {
    const size_t count =
        static_cast<size_t>(std::lround(std::clamp(lengthSeconds, 0.0f, kMaxGeneratedSeconds) * kRate));
    // A quarter of the sound at most, so a 0.1 second loop blends over 0.025 seconds.
    const size_t blend = recipe.loop ? std::min(static_cast<size_t>(kLoopBlendSeconds * kRate), count / 4) : 0;
    const size_t total = count + blend;  // a loop renders past its end, to blend into its start
    std::vector<double> mix(total, 0.0);

    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const SoundLayer& layer = recipe.layers[i];
        // A layer that starts past the end gets first == last and adds nothing.
        const size_t first = std::min(static_cast<size_t>(std::lround(layer.start * kRate)), total);
        const bool toTheEnd = layer.duration < 0.0f;
        const size_t last =
            toTheEnd ? total : std::min(total, first + static_cast<size_t>(std::lround(layer.duration * kRate)));
        const double span = static_cast<double>(last - first) / kRate;
        const bool released = !(toTheEnd && recipe.loop);
        // The shift leaves 256 values for the layer index, so layers and neighbouring seeds do not
        // share a stream: seed 1 gives 256, 257 and on, seed 2 begins at 512.
        LayerVoice voice(layer, (static_cast<uint64_t>(recipe.seed) << 8) + i);
        for (size_t s = first; s < last; ++s) {
            const double t = static_cast<double>(s - first) / kRate;
            mix[s] += voice.next(t, span) * envelopeAt(layer.envelope, t, span, released) * layer.gain;
        }
    }

    // At s = 0 the output is mix[count], the sample that follows the last one kept, so the jump
    // back is continuous. The layer's real start then takes over as w rises.
    for (size_t s = 0; s < blend; ++s) {
        const double w = static_cast<double>(s) / static_cast<double>(blend);
        mix[s] = mix[s] * w + mix[count + s] * (1.0 - w);
    }

    std::vector<int16_t> out(count);
    const double drive = 1.0 + recipe.drive;
    for (size_t s = 0; s < count; ++s) {
        double v = mix[s] * recipe.gain;
        // Dividing by tanh(drive) keeps an input of 1 at 1 while quieter parts are lifted: with
        // recipe.drive 1, an input of 0.5 becomes about 0.79.
        if (recipe.drive > 0.0f) v = std::tanh(v * drive) / std::tanh(drive);
        // Clamped before the conversion, as louder sums would not fit 16 bits.
        out[s] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
    return out;
}

}  // namespace lurk
