// glTF animations as clips: each channel a curve on its node's path below the Model's object,
// keys turned into the engine's space and started at the animation's first key.

#include <algorithm>
#include <limits>

#include "engine/model/gltf_reading.h"

namespace lurk {

namespace {

// Translation and scale keys, and every channel's key times, must be stored in this type;
// rotations alone may use the wider list below.
constexpr int kFloat = TINYGLTF_COMPONENT_TYPE_FLOAT;
// Rotations may be stored as normalized integers.
constexpr std::initializer_list<int> kRotationTypes = {kFloat, TINYGLTF_COMPONENT_TYPE_BYTE,
                                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                                      TINYGLTF_COMPONENT_TYPE_SHORT,
                                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT};

// One channel as the file gives it, still in glTF's axes and on the file's own time line;
// addCurves does the mirroring and the shift. `times` and `values` run in step: a cubic spline
// rotation of 5 keys holds 5 times and 5 * 3 * 4 = 60 values.
struct Channel {
    int node = 0;
    std::string path;  // "translation", "rotation" or "scale"
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<float> times;
    std::vector<float> values;  // per key: 3 or 4, or three times that for a cubic spline
};

// Reads an animation in two passes: every channel is checked and held first, and curves are
// written after that, because the shift applied to each key is the earliest key among all the
// channels. It keeps references only, so the model, the data and the problem string must outlive
// it.
class AnimationReader {
public:
    AnimationReader(const tinygltf::Model& model, const ModelData& data, std::string& problem)
        : model_(model), data_(data), problem_(problem) {}

    bool read(size_t index, AnimationClip& out) {
        const tinygltf::Animation& a = model_.animations[index];
        const std::string at = "animations[" + std::to_string(index) + "]";
        // An unnamed animation is told apart by its index: the third one in a model named "door"
        // becomes "door#Animation2".
        out.name = data_.name + "#" + (a.name.empty() ? "Animation" + std::to_string(index) : a.name);
        std::vector<Channel> channels;
        for (size_t c = 0; c < a.channels.size(); ++c) {
            Channel channel;
            // Tells a channel that is passed over from one that is wrong: readChannel returns true
            // in both good cases, and a channel left unused adds neither curves nor length.
            bool used = false;
            if (!readChannel(a, c, at + ".channels[" + std::to_string(c) + "]", channel, used)) return false;
            if (used) channels.push_back(std::move(channel));
        }
        // The clip runs from the animation's first key to its last.
        float first = std::numeric_limits<float>::max(), last = 0.0f;
        // Channels keyed from 0.5 to 2 s and from 1 to 3 s give first = 0.5 and last = 3, so a
        // length of 2.5 s.
        for (const Channel& c : channels) {
            first = std::min(first, c.times.front());
            last = std::max(last, c.times.back());
        }
        // With no channels `first` would still hold float's largest value; from 0 the clip gets
        // length 0 and no curves.
        if (channels.empty()) first = 0.0f;
        out.length = std::max(0.0f, last - first);
        // All channels are shifted by the same amount, which keeps them in step: with first = 0.5,
        // a channel whose own first key is at 1 s starts 0.5 s into the clip.
        for (const Channel& c : channels) addCurves(c, first, out);
        return true;
    }

private:
    // Each index is checked before it is used to look something up. `used` must come in false and
    // turns true only at the very end, when `out` has passed every check that addCurves depends
    // on.
    bool readChannel(const tinygltf::Animation& a, size_t index, const std::string& at, Channel& out, bool& used) {
        const tinygltf::AnimationChannel& c = a.channels[index];
        // Morph weights and targets given by extensions are not played.
        if (c.target_node < 0 || c.target_path == "weights") return true;
        // Needs the nodes to have been read into data_ already; addCurves later asks for this
        // node's path without checking again.
        if (static_cast<size_t>(c.target_node) >= data_.nodes.size()) {
            return fail(at, "targets node " + std::to_string(c.target_node) + "; the file has " +
                                std::to_string(data_.nodes.size()));
        }
        const bool rotation = c.target_path == "rotation";
        if (!rotation && c.target_path != "translation" && c.target_path != "scale") {
            return fail(at, "drives \"" + c.target_path + "\" (expected translation, rotation or scale)");
        }
        if (c.sampler < 0 || static_cast<size_t>(c.sampler) >= a.samplers.size()) {
            return fail(at, "names sampler " + std::to_string(c.sampler) + "; the animation has " +
                                std::to_string(a.samplers.size()));
        }
        const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(c.sampler)];
        const std::string where = at + ": sampler " + std::to_string(c.sampler);
        // An empty interpolation counts as LINEAR, which Channel already starts with, so neither
        // needs a branch that sets it.
        if (s.interpolation == "STEP") {
            out.interpolation = ClipInterpolation::Step;
        } else if (s.interpolation == "CUBICSPLINE") {
            out.interpolation = ClipInterpolation::CubicSpline;
        } else if (s.interpolation != "LINEAR" && !s.interpolation.empty()) {
            return fail(where, "interpolates \"" + s.interpolation + "\" (expected LINEAR, STEP or CUBICSPLINE)");
        }
        if (!readFloats(model_, s.input, TINYGLTF_TYPE_SCALAR, {kFloat}, where + ".input", out.times, problem_)) {
            return false;
        }
        // Times must rise strictly, so 0, 0.5, 0.5 fails at key 2. That leaves no two neighbouring
        // keys at the same moment, and lets read() take front() and back() as the channel's
        // earliest and latest times.
        for (size_t k = 0; k < out.times.size(); ++k) {
            if (out.times[k] < 0.0f || (k > 0 && out.times[k] <= out.times[k - 1])) {
                return fail(where + ".input", "key " + std::to_string(k) + " is at " + std::to_string(out.times[k]) +
                                                  " s: times must be 0 or more and rise");
            }
        }
        const int type = rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3;
        if (!readFloats(model_, s.output, type, rotation ? kRotationTypes : std::initializer_list<int>{kFloat},
                        where + ".output", out.values, problem_)) {
            return false;
        }
        // Floats per key: 4 for a rotation and 3 otherwise, or 12 and 9 for a cubic spline with
        // its two tangents.
        const size_t perKey = (rotation ? 4 : 3) * (out.interpolation == ClipInterpolation::CubicSpline ? 3 : 1);
        // This match keeps every offset from valueAt inside `values`, here and in addCurves.
        if (out.values.size() != out.times.size() * perKey) {
            // The message counts whole vectors rather than floats, so 90 floats of a translation
            // are reported as 30 values.
            return fail(where + ".output", "has " + std::to_string(out.values.size() / (rotation ? 4 : 3)) +
                                               " values for " + std::to_string(out.times.size()) + " keys");
        }
        // addCurves normalizes each key's rotation, which would divide by zero for one of no
        // length. Only part 1, the value, is tested; a tangent of zero is ordinary.
        if (rotation) {
            for (size_t k = 0; k < out.times.size(); ++k) {
                const float* q = &out.values[valueAt(out, k, 1, 4)];
                // The negated comparison also catches NaN, for which a plain "<=" would be false.
                // The limit applies to the squared length, so it stands for a length of 1e-6.
                if (!(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] > 1e-12f)) {
                    return fail(where + ".output", "key " + std::to_string(k) + " is a rotation of length 0");
                }
            }
        }
        out.node = c.target_node;
        out.path = c.target_path;
        used = true;
        return true;
    }

    // Where part `part` of key `key` begins: a cubic spline's keys are held as (in-tangent, value,
    // out-tangent), parts 0, 1 and 2; the others hold only the value, whatever the part.
    static size_t valueAt(const Channel& c, size_t key, int part, int width) {
        // For key 2 of a rotation, the value of a cubic spline begins at (3 * 2 + 1) * 4 = 28, and
        // that of the other kinds at 2 * 4 = 8.
        return c.interpolation == ClipInterpolation::CubicSpline ? (3 * key + static_cast<size_t>(part)) * width
                                                                  : key * width;
    }

    // A rotation becomes one curve of whole quaternions; a translation or scale is split into
    // three curves of single numbers, one an axis, that share the same key times.
    void addCurves(const Channel& c, float first, AnimationClip& out) const {
        const std::string path = data_.pathOf(c.node);
        const size_t keys = c.times.size();
        if (c.path == "rotation") {
            ClipCurve curve{path, ClipProperty::Rotation, c.interpolation, {}, {}};
            auto at = [&](size_t k, int part) {
                // glTF stores a quaternion as x, y, z, w, while the constructor below takes w
                // first.
                const float* q = &c.values[valueAt(c, k, part, 4)];
                return mirrored(quat(q[3], q[0], q[1], q[2]));
            };
            for (size_t k = 0; k < keys; ++k) {
                ClipRotationKey key{c.times[k] - first, glm::normalize(at(k, 1)), {0, 0, 0, 0}, {0, 0, 0, 0}};
                if (c.interpolation == ClipInterpolation::CubicSpline) {
                    // Tangents are mirrored like the value but not normalized: they are slopes,
                    // and their length carries how fast the rotation changes.
                    key.inTangent = at(k, 0);
                    key.outTangent = at(k, 2);
                }
                curve.rotationKeys.push_back(key);
            }
            out.curves.push_back(std::move(curve));
            return;
        }
        const bool translation = c.path == "translation";
        const ClipProperty axes[3] = {
            translation ? ClipProperty::PositionX : ClipProperty::ScaleX,
            translation ? ClipProperty::PositionY : ClipProperty::ScaleY,
            translation ? ClipProperty::PositionZ : ClipProperty::ScaleZ,
        };
        for (int axis = 0; axis < 3; ++axis) {
            // Mirroring X turns a translation's x over; a scale's stays.
            const float sign = translation && axis == 0 ? -1.0f : 1.0f;
            ClipCurve curve{path, axes[axis], c.interpolation, {}, {}};
            for (size_t k = 0; k < keys; ++k) {
                ClipKey key{c.times[k] - first, sign * c.values[valueAt(c, k, 1, 3) + axis], 0.0f, 0.0f};
                if (c.interpolation == ClipInterpolation::CubicSpline) {
                    // Tangents take the same sign as the value, or the curve would bend the wrong
                    // way between keys: an x of 2 with a slope of 0.5 becomes -2 with -0.5.
                    key.inTangent = sign * c.values[valueAt(c, k, 0, 3) + axis];
                    key.outTangent = sign * c.values[valueAt(c, k, 2, 3) + axis];
                }
                curve.keys.push_back(key);
            }
            out.curves.push_back(std::move(curve));
        }
    }

    bool fail(const std::string& where, const std::string& what) {
        problem_ = where + ": " + what;
        return false;
    }

    const tinygltf::Model& model_;
    // The same ModelData whose clips are being filled; the reader takes only its name, nodes and
    // paths from it, and those do not change meanwhile.
    const ModelData& data_;
    std::string& problem_;
};

}  // namespace

// `out` must already have its name and nodes. Clips keep the file's order and indexes; after a
// failure the list has its full size, but the clips past the failing one are still empty.
bool readAnimations(const tinygltf::Model& model, ModelData& out, std::string& problem) {
    AnimationReader reader(model, out, problem);
    out.animations.resize(model.animations.size());
    for (size_t i = 0; i < model.animations.size(); ++i) {
        if (!reader.read(i, out.animations[i])) return false;
    }
    return true;
}

}  // namespace lurk
