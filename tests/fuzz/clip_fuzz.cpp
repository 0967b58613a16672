// libFuzzer target for clip files: any bytes as content/clips/Fuzz.json, asked for by name as a
// scene's "clip:Fuzz" asks for it.
//
// Beyond "never crashes", it checks on every input:
// - a refused clip says why, each line naming the file;
// - an accepted clip has a finite length, keys in rising time order and events in time order,
//   and every curve gives a finite value between its keys' at every time.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/animation.h"
#include "platform/assets.h"

namespace {

using lurk::fuzz::check;

void checkCurve(const lurk::ClipCurve& curve) {
    check(!curve.keys.empty(), "a curve has a key");
    float lowest = curve.keys.front().value, highest = lowest;
    for (size_t i = 0; i < curve.keys.size(); ++i) {
        check(std::isfinite(curve.keys[i].time) && std::isfinite(curve.keys[i].value), "keys are finite");
        check(i == 0 || curve.keys[i].time > curve.keys[i - 1].time, "keys rise in time");
        lowest = std::min(lowest, curve.keys[i].value);
        highest = std::max(highest, curve.keys[i].value);
    }
    const auto sample = [&](double time) {
        const float value = curve.evaluate(time);
        check(value >= lowest && value <= highest, "a curve's value is finite and between its keys'");
    };
    sample(curve.keys.front().time - 1.0);
    sample(curve.keys.back().time + 1.0);
    for (size_t i = 0; i < curve.keys.size(); ++i) {
        sample(curve.keys[i].time);
        if (i + 1 < curve.keys.size()) sample((static_cast<double>(curve.keys[i].time) + curve.keys[i + 1].time) / 2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto root = lurk::fuzz::scratchFolder();
    lurk::fuzz::writeBytes(root / "clips" / "Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    lurk::Assets assets(root);
    const lurk::AnimationClip* clip = assets.clip("Fuzz");
    if (!clip) {
        lurk::fuzz::checkProblemLines(assets.problem(), "clips/Fuzz.json");
        return 0;
    }
    check(std::isfinite(clip->length) && clip->length >= 0.0f, "a clip's length is finite, 0 or more");
    for (const lurk::ClipCurve& curve : clip->curves) checkCurve(curve);
    for (size_t i = 0; i < clip->events.size(); ++i) {
        check(std::isfinite(clip->events[i].time) && clip->events[i].time >= 0.0f, "an event's time is finite");
        check(i == 0 || clip->events[i].time >= clip->events[i - 1].time, "events are in time order");
    }
    check(assets.clip("Fuzz") == clip, "a clip is read once");
    return 0;
}
