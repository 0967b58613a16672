/*
 * Gathers the values that clips give to object and component properties during a frame, then
 * writes the blended results into the scene. The add methods keep one running weighted sum per
 * target property, overlay folds in a second pose by finishing both sides' values first, and apply
 * sets the results. Entries hold raw pointers taken when a value was added, so apply must run
 * while those objects and components still exist. Without a clear in between, a new frame's values
 * would blend with the last one's.
 */
#include "engine/animation/clip_pose.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/light.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace lurk {

namespace {
// Position x, y, z, Euler x, y, z, scale x, y, z: the first nine properties, in that order.
static_assert(static_cast<int>(ClipProperty::PositionX) == 0 && static_cast<int>(ClipProperty::ScaleZ) == 8);
constexpr int kTransformChannels = 9;

bool isTransformChannel(ClipProperty property) { return static_cast<int>(property) < kTransformChannels; }

bool drivesAny(const std::optional<float>* channels) { return channels[0] || channels[1] || channels[2]; }

// Sets the channels of `value` a clip drives.
vec3 merged(vec3 value, const std::optional<float>* channels) {
    for (int i = 0; i < 3; ++i) {
        if (channels[i]) {
            value[i] = *channels[i];
        }
    }
    return value;
}
}  // namespace

void ClipPose::clear() {
    blends_.clear();
    rotations_.clear();
}

void ClipPose::add(const CurveTarget& target, const ClipCurve& curve, double time, float weight) {
    if (curve.property == ClipProperty::Rotation) {
        addRotation(target, curve.evaluateRotation(time), weight);
    } else {
        add(target, curve.property, curve.evaluate(time), weight);
    }
}

void ClipPose::addRotation(const CurveTarget& target, const quat& rotation, float weight) {
    SceneObject* object = target.object.get();
    if (!object || weight <= 0.0f) {
        return;
    }
    auto same = [&](const RotationBlend& b) { return b.object == object; };
    if (auto it = std::find_if(rotations_.begin(), rotations_.end(), same); it != rotations_.end()) {
        // A rotation on the far side from the sum so far is added negated, or two equal turns
        // could cancel. With w = 1 and then w = -1, both at 0.5, the sum is 0.5 + 0.5 = 1 instead
        // of 0, which could not be normalized.
        const float side = glm::dot(it->weightedSum, rotation) < 0.0f ? -weight : weight;
        it->weightedSum = it->weightedSum + rotation * side;
        it->weight += weight;
        return;
    }
    rotations_.push_back({object, rotation * weight, weight});
}

void ClipPose::add(const CurveTarget& target, ClipProperty property, float value, float weight) {
    SceneObject* object = target.object.get();
    // Refusing a weight of zero here keeps a blend's total above zero, which value() relies on
    // when it divides.
    if (!object || weight <= 0.0f) {
        return;
    }
    Component* component = target.component.get();
    auto same = [&](const Blend& b) {
        return b.object == object && b.component == component && b.property == property;
    };
    if (auto it = std::find_if(blends_.begin(), blends_.end(), same); it != blends_.end()) {
        // Values 2 at weight 0.25 and 4 at 0.75 sum to 3.5 over 1, giving 3.5. A lone 5 at 0.25
        // sums to 1.25 over 0.25 and still gives 5.
        it->weightedSum += static_cast<double>(value) * weight;
        it->weight += weight;
        return;
    }
    blends_.push_back({object, component, property, static_cast<double>(value) * weight, weight});
}

void ClipPose::overlay(const ClipPose& upper, float weight) {
    // Written as a negated test so that a NaN weight returns here too.
    if (!(weight > 0.0f)) {
        return;
    }
    const double w = std::min(weight, 1.0f);
    for (const Blend& u : upper.blends_) {
        auto same = [&](const Blend& b) {
            return b.object == u.object && b.component == u.component && b.property == u.property;
        };
        const double upperValue = u.weightedSum / u.weight;
        if (auto it = std::find_if(blends_.begin(), blends_.end(), same); it != blends_.end()) {
            const double lowerValue = it->weightedSum / it->weight;
            // Stored as a finished value with weight 1, so a further overlay starts from this
            // result. Lower 2 and upper 6 at 0.25 give 2 + 4 * 0.25 = 3.
            it->weightedSum = lowerValue + (upperValue - lowerValue) * w;
            it->weight = 1.0;
        } else {
            blends_.push_back({u.object, u.component, u.property, upperValue, 1.0});
        }
    }
    for (const RotationBlend& u : upper.rotations_) {
        auto same = [&](const RotationBlend& b) { return b.object == u.object; };
        if (auto it = std::find_if(rotations_.begin(), rotations_.end(), same); it != rotations_.end()) {
            // The entry's weight can stay as it is, because a rotation's value() normalizes the
            // sum and does not divide by the weight.
            it->weightedSum = glm::slerp(it->value(), u.value(), static_cast<float>(w));
        } else {
            rotations_.push_back({u.object, u.value(), 1.0f});
        }
    }
}

void ClipPose::apply() {
    moved_.clear();
    for (const Blend& b : blends_) {
        // An object goes in once however many of its channels are driven, so its transform is
        // worked out a single time.
        if (isTransformChannel(b.property) && std::find(moved_.begin(), moved_.end(), b.object) == moved_.end()) {
            moved_.push_back(b.object);
        }
    }
    for (const RotationBlend& r : rotations_) {
        if (std::find(moved_.begin(), moved_.end(), r.object) == moved_.end()) {
            moved_.push_back(r.object);
        }
    }
    for (SceneObject* object : moved_) {
        applyTransform(*object);
    }
    for (const Blend& b : blends_) {
        if (b.component) {
            applyToComponent(b);
        }
    }
    for (const Blend& b : blends_) {
        if (b.property == ClipProperty::Active) {
            // A blended flag is on from one half up: on at weight 0.4 against off at 0.6 gives
            // 0.4, so the object is switched off.
            b.object->setActive(b.value() >= 0.5f);
        }
    }
}

void ClipPose::applyTransform(SceneObject& object) const {
    std::array<std::optional<float>, kTransformChannels> channels;
    for (const Blend& b : blends_) {
        if (b.object == &object && isTransformChannel(b.property)) {
            channels[static_cast<size_t>(b.property)] = b.value();
        }
    }
    Transform& t = object.transform();
    if (drivesAny(&channels[0])) {
        t.setLocalPosition(merged(t.localPosition(), &channels[0]));
    }
    // Set before the Euler angles, so that when both are driven the angles no clip drives are read
    // back from this new rotation.
    for (const RotationBlend& r : rotations_) {
        if (r.object == &object) {
            t.setLocalRotation(r.value());
        }
    }
    // The three angles make one rotation; those no clip drives are read back from it as it is
    // (only when one is driven: reading the angles back is the dearest part of a frame's pose).
    if (drivesAny(&channels[3])) {
        t.setLocalEulerAngles(merged(t.localEulerAngles(), &channels[3]));
    }
    if (drivesAny(&channels[6])) {
        t.setLocalScale(merged(t.localScale(), &channels[6]));
    }
}

// The property alone picks the cast, so the target's component must be of the type that property
// belongs to. Properties that apply sets by other means fall through to the default.
void ClipPose::applyToComponent(const Blend& b) {
    const float v = b.value();
    switch (b.property) {
        case ClipProperty::ImageAlpha: static_cast<Image*>(b.component)->color.a = v; break;
        case ClipProperty::ImageFill: static_cast<Image*>(b.component)->setFillAmount(v); break;
        case ClipProperty::TextAlpha: static_cast<Text*>(b.component)->color.a = v; break;
        case ClipProperty::PanelAlpha: static_cast<Panel*>(b.component)->color.a = v; break;
        case ClipProperty::LightIntensity: static_cast<Light*>(b.component)->intensity = v; break;
        default: break;
    }
}

}  // namespace lurk
