/*
 * Turns the JSON value of a layer mask field into its 32 bits. An integer is taken as the bits
 * themselves. A list is gathered entry by entry: a number is a bit position, and a name is looked
 * up among the built-in layers first and then among those of the content root's settings. Problems
 * go to the ContentReader, with the entry's index pushed as a name while that entry is handled.
 */
#include <cstdint>

#include "engine/physics/layer_names.h"
#include "platform/assets.h"
#include "platform/physics.h"

namespace lurk {

namespace {
constexpr const char* kWhat = "a layer mask (an integer, or a list of layer numbers and names)";

// Content names only the built-in layers, mostly; the settings file is read for the others.
int layerNamed(const std::string& name, ContentReader& r) {
    static const LayerNames builtIn;
    if (const int layer = builtIn.find(name); layer >= 0) return layer;
    std::string problem;
    const LayerNames names = LayerNames::read(r.assets().root(), problem);
    if (!problem.empty()) {
        r.error(problem);
        return -1;
    }
    const int layer = names.find(name);
    if (layer < 0) r.error("unknown layer \"" + name + "\" (layers: " + names.list() + ")");
    return layer;
}
}  // namespace

void FieldCodec<LayerMask>::read(const Json& j, LayerMask& out, ContentReader& r) {
    if (j.is_number_integer()) {
        // -1 is everything, as two's complement has it.
        const int64_t v = j.get<int64_t>();
        // The signed and the unsigned spelling of 32 bits both pass: -1 and 4294967295 give the
        // same mask, 0xFFFFFFFF.
        if (v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX)) return r.expected(kWhat, j);
        out.bits = static_cast<uint32_t>(v);
        return;
    }
    if (!j.is_array()) return r.expected(kWhat, j);
    LayerMask mask = LayerMask::nothing();
    for (size_t i = 0; i < j.size(); ++i) {
        r.pushName("[" + std::to_string(i) + "]");
        const Json& entry = j[i];
        int layer = -1;
        if (entry.is_number_integer() && entry.get<int64_t>() >= 0 && entry.get<int64_t>() <= 31) {
            layer = entry.get<int>();
        } else if (entry.is_string()) {
            layer = layerNamed(entry.get<std::string>(), r);
        } else {
            r.expected("a layer number from 0 to 31 or a layer name", entry);
        }
        // A layer of -1 adds no bit, as a shift by it would be undefined; [0, 8] gives 0x101.
        if (layer >= 0) mask.bits |= 1u << layer;
        r.popName();
    }
    out = mask;
}

}  // namespace lurk
