/*
 * Turns a parsed JSON sound recipe into a SoundRecipe, checking key names, types and ranges on the
 * way. Control runs from readSoundRecipe through one short-lived reader to the recipe's layers,
 * then to small readers for each kind of value. These write into the caller's recipe and report to
 * a shared list of problems instead of throwing, so one pass can show an author several mistakes.
 * Success is judged at the end, by whether that list grew.
 */
#include "engine/audio/sound_recipe.h"

#include <limits>

#include "platform/registry.h"

namespace lurk {

namespace {

using Json = nlohmann::json;

// In Hz; bounds a layer's pitch and its three filter frequencies. The crackle rate has its own
// limit, written out where it is read, so changing this one leaves that alone.
constexpr float kHighestFrequency = 20000.0f;

// Reads a single recipe and is then done with: the problem count it compares against is taken at
// construction, so a second read would also be blamed for the first one's problems. A refused
// value leaves its field as it was.
class RecipeReader {
public:
    explicit RecipeReader(ContentProblems& problems) : problems_(problems) {}

    // Layers are appended to `out` and absent keys keep what it already held, so the result
    // depends on the caller passing a fresh recipe. When this returns false, `out` may be partly
    // filled.
    bool read(const Json& j, SoundRecipe& out) {
        if (!j.is_object()) {
            problems_.expected("", "a recipe: a layer {\"kind\": ...} or {\"layers\": [...]}", j);
            return false;
        }
        // "kind" at the top level decides the form. If "layers" stands beside it, the recipe is
        // still read as a single layer, and "layers" is not among the keys allowed there. "gain"
        // then belongs to the layer, not the mix.
        if (j.contains("kind")) {
            // One layer written on its own; the mix keeps its defaults except seed, drive, loop.
            problems_.onlyKeys(j, "", layerKeys(true));
            SoundLayer layer;
            readLayer(j, "", layer);
            out.layers.push_back(layer);
        } else {
            problems_.onlyKeys(j, "", {"layers", "gain", "seed", "drive", "loop"});
            readNumber(j, "", "gain", 0.0f, 4.0f, out.gain);
            readLayers(j, out);
        }
        readSeed(j, out.seed);
        readNumber(j, "", "drive", 0.0f, 50.0f, out.drive);
        if (j.contains("loop")) {
            if (j["loop"].is_boolean()) {
                out.loop = j["loop"].get<bool>();
            } else {
                problems_.expected("loop", "true or false", j["loop"]);
            }
        }
        // Compares counts rather than asking for an empty list, since the caller's list may hold
        // problems from content read earlier.
        return problems_.count() == problemsBefore_;
    }

private:
    // `alone` adds the mix-wide keys that a recipe of one layer may carry beside its own; inside a
    // "layers" list they are not allowed.
    static std::vector<const char*> layerKeys(bool alone) {
        std::vector<const char*> keys = {"kind",    "wave",     "frequency", "to",       "color",   "rate",
                                         "gain",    "start",    "duration",  "envelope", "tremolo", "wobble",
                                         "lowpass", "highpass", "bandpass",  "q"};
        if (alone) keys.insert(keys.end(), {"seed", "drive", "loop"});
        return keys;
    }

    void readLayers(const Json& j, SoundRecipe& out) {
        if (!j.contains("layers")) {
            problems_.add("layers", "missing (expected a list of layers)");
            return;
        }
        const Json& list = j["layers"];
        // The array test comes first because size() also counts an object's members. A list that
        // is empty or too long is refused whole, with none of its layers read.
        if (!list.is_array() || list.empty() || list.size() > kMaxSoundLayers) {
            problems_.expected("layers", "a list of 1 to " + std::to_string(kMaxSoundLayers) + " layers", list);
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            // Counted from 0, so problems in the third layer are reported under "layers[2]".
            const std::string where = "layers[" + std::to_string(i) + "]";
            if (!list[i].is_object()) {
                problems_.expected(where, "a layer {\"kind\": ...}", list[i]);
                // Moves on to the next layer rather than stopping, so problems further down the
                // list are reported in the same pass.
                continue;
            }
            problems_.onlyKeys(list[i], where, layerKeys(false));
            SoundLayer layer;
            readLayer(list[i], where, layer);
            out.layers.push_back(layer);
        }
    }

    void readLayer(const Json& j, const std::string& where, SoundLayer& layer) {
        // Which keys are allowed or required depends on the kind, so without one nothing more of
        // the layer is checked.
        if (!readKind(j, where, layer.kind)) return;
        const bool pitched = layer.kind == SoundLayerKind::Tone || layer.kind == SoundLayerKind::Sweep;
        // Keys of another kind would be silently ignored; say so instead.
        refuseUnless(j, where, "wave", pitched, "tone and sweep");
        refuseUnless(j, where, "frequency", pitched, "tone and sweep");
        refuseUnless(j, where, "wobble", pitched, "tone and sweep");
        refuseUnless(j, where, "to", layer.kind == SoundLayerKind::Sweep, "sweep");
        refuseUnless(j, where, "color", layer.kind == SoundLayerKind::Noise, "noise");
        refuseUnless(j, where, "rate", layer.kind == SoundLayerKind::Crackle, "crackle");

        if (pitched) {
            readWave(j, where, layer.wave);
            // readNumber passes over a missing key in silence, so a key the kind cannot do without
            // needs its own test.
            if (!j.contains("frequency")) {
                problems_.add(placeIn(where, "frequency"), "missing (expected Hz)");
            } else {
                readNumber(j, where, "frequency", 1.0f, kHighestFrequency, layer.frequency);
            }
        }
        if (layer.kind == SoundLayerKind::Sweep) {
            if (!j.contains("to")) {
                problems_.add(placeIn(where, "to"), "missing (expected the Hz a sweep ends at)");
            } else {
                readNumber(j, where, "to", 1.0f, kHighestFrequency, layer.to);
            }
        }
        if (layer.kind == SoundLayerKind::Noise) readColor(j, where, layer.color);
        if (layer.kind == SoundLayerKind::Crackle) readNumber(j, where, "rate", 0.0f, 20000.0f, layer.rate);

        readNumber(j, where, "gain", 0.0f, 4.0f, layer.gain);
        readNumber(j, where, "start", 0.0f, kMaxGeneratedSeconds, layer.start);
        if (j.contains("duration")) readNumber(j, where, "duration", 0.0f, kMaxGeneratedSeconds, layer.duration);
        readEnvelope(j, where, layer.envelope);
        // Tremolo depth may reach 1, while wobble stops at 0.99: a depth of 1 is accepted for the
        // first and refused for the second.
        readModulation(j, where, "tremolo", 1.0f, layer.tremolo);
        readModulation(j, where, "wobble", 0.99f, layer.wobble);
        readNumber(j, where, "lowpass", 1.0f, kHighestFrequency, layer.lowpass);
        readNumber(j, where, "highpass", 1.0f, kHighestFrequency, layer.highpass);
        readNumber(j, where, "bandpass", 1.0f, kHighestFrequency, layer.bandpass);
        readNumber(j, where, "q", 0.1f, 30.0f, layer.q);
    }

    // Required, unlike wave and color, which keep their defaults when absent. A new kind needs a
    // row in the table, its name in both messages, and its own key rules in readLayer.
    bool readKind(const Json& j, const std::string& where, SoundLayerKind& kind) {
        static const std::pair<const char*, SoundLayerKind> kKinds[] = {{"tone", SoundLayerKind::Tone},
                                                                        {"sweep", SoundLayerKind::Sweep},
                                                                        {"noise", SoundLayerKind::Noise},
                                                                        {"crackle", SoundLayerKind::Crackle}};
        if (!j.contains("kind")) {
            problems_.add(placeIn(where, "kind"), "missing (expected \"tone\", \"sweep\", \"noise\" or \"crackle\")");
            return false;
        }
        for (const auto& [name, value] : kKinds) {
            // A "kind" that is not a string equals none of the names, so it falls through to the
            // message below without a type test. The match is exact: "Tone" is refused.
            if (j["kind"] == name) {
                kind = value;
                return true;
            }
        }
        problems_.expected(placeIn(where, "kind"), "\"tone\", \"sweep\", \"noise\" or \"crackle\"", j["kind"]);
        return false;
    }

    void readWave(const Json& j, const std::string& where, Waveform& wave) {
        static const std::pair<const char*, Waveform> kWaves[] = {{"sine", Waveform::Sine},
                                                                  {"triangle", Waveform::Triangle},
                                                                  {"square", Waveform::Square},
                                                                  {"saw", Waveform::Saw}};
        if (!j.contains("wave")) return;
        for (const auto& [name, value] : kWaves) {
            if (j["wave"] == name) {
                wave = value;
                return;
            }
        }
        problems_.expected(placeIn(where, "wave"), "\"sine\", \"triangle\", \"square\" or \"saw\"", j["wave"]);
    }

    void readColor(const Json& j, const std::string& where, NoiseColor& color) {
        static const std::pair<const char*, NoiseColor> kColors[] = {
            {"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}};
        if (!j.contains("color")) return;
        for (const auto& [name, value] : kColors) {
            if (j["color"] == name) {
                color = value;
                return;
            }
        }
        problems_.expected(placeIn(where, "color"), "\"white\", \"pink\" or \"brown\"", j["color"]);
    }

    void readEnvelope(const Json& j, const std::string& where, SoundEnvelope& envelope) {
        if (!j.contains("envelope")) return;
        // Problems inside the envelope are reported under its own path, not the layer's.
        const std::string at = placeIn(where, "envelope");
        const Json& e = j["envelope"];
        if (!e.is_object()) {
            problems_.expected(at, "{\"attack\", \"decay\", \"sustain\", \"release\"}", e);
            return;
        }
        problems_.onlyKeys(e, at, {"attack", "decay", "sustain", "release"});
        readNumber(e, at, "attack", 0.0f, kMaxGeneratedSeconds, envelope.attack);
        readNumber(e, at, "decay", 0.0f, kMaxGeneratedSeconds, envelope.decay);
        // A level from 0 to 1, unlike its three neighbours, which are limited by
        // kMaxGeneratedSeconds.
        readNumber(e, at, "sustain", 0.0f, 1.0f, envelope.sustain);
        readNumber(e, at, "release", 0.0f, kMaxGeneratedSeconds, envelope.release);
    }

    void readModulation(const Json& j, const std::string& where, const char* key, float maxDepth,
                        SoundModulation& modulation) {
        if (!j.contains(key)) return;
        const std::string at = placeIn(where, key);
        const Json& m = j[key];
        if (!m.is_object()) {
            problems_.expected(at, "{\"rate\": Hz, \"depth\": fraction}", m);
            return;
        }
        problems_.onlyKeys(m, at, {"rate", "depth"});
        readNumber(m, at, "rate", 0.0f, 1000.0f, modulation.rate);
        readNumber(m, at, "depth", 0.0f, maxDepth, modulation.depth);
    }

    void readSeed(const Json& j, uint32_t& seed) {
        if (!j.contains("seed")) return;
        const Json& s = j["seed"];
        // A number written as 1.0 is refused, being a float in JSON. Integers too big for int64_t
        // come out negative from the conversion, so the first comparison catches them:
        // 18446744073709551615 reads as -1.
        if (!s.is_number_integer() || s.get<int64_t>() < 0 || s.get<int64_t>() > std::numeric_limits<uint32_t>::max()) {
            problems_.expected("seed", "a whole number from 0 to 4294967295", s);
            return;
        }
        seed = static_cast<uint32_t>(s.get<int64_t>());
    }

    // Reads an optional number within [least, most].
    void readNumber(const Json& j, const std::string& where, const char* key, float least, float most, float& out) {
        // Must come before j[key]: indexing a const Json with a key it lacks is undefined
        // behaviour.
        if (!j.contains(key)) return;
        float value = 0.0f;
        // Both ends are allowed. The value goes through a local so that `out` changes only once it
        // has passed.
        if (!finiteFloat(j[key], value) || value < least || value > most) {
            problems_.expected(placeIn(where, key), "a number from " + number(least) + " to " + number(most), j[key]);
            return;
        }
        out = value;
    }

    void refuseUnless(const Json& j, const std::string& where, const char* key, bool allowed, const char* kinds) {
        if (j.contains(key) && !allowed) {
            problems_.add(placeIn(where, key), std::string("only a ") + kinds + " layer has one");
        }
    }

    // Writes a limit for a message without its padding: 0.99 becomes "0.990000", then "0.99";
    // 20000 becomes "20000.000000", then "20000.", then "20000". The decimal point keeps the
    // trimming from eating the zeros of the whole part.
    static std::string number(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    ContentProblems& problems_;
    // Must stay declared after problems_: members are initialised in declaration order, and this
    // one reads through that reference.
    const int problemsBefore_ = problems_.count();
};

}  // namespace

// True only if this recipe added no problems; on false, `out` should not be used, as it can mix
// values read with defaults.
bool readSoundRecipe(const Json& j, SoundRecipe& out, ContentProblems& problems) {
    return RecipeReader(problems).read(j, out);
}

}  // namespace lurk
