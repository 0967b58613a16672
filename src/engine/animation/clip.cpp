#include <algorithm>
#include <array>

#include "platform/animation.h"
#include "platform/time.h"

namespace lurk {

namespace {
struct PropertyName {
    ClipProperty property;
    const char* name;
};

constexpr std::array<PropertyName, 16> kPropertyNames{{
    {ClipProperty::PositionX, "localPosition.x"},
    {ClipProperty::PositionY, "localPosition.y"},
    {ClipProperty::PositionZ, "localPosition.z"},
    {ClipProperty::EulerX, "localEulerAngles.x"},
    {ClipProperty::EulerY, "localEulerAngles.y"},
    {ClipProperty::EulerZ, "localEulerAngles.z"},
    {ClipProperty::ScaleX, "localScale.x"},
    {ClipProperty::ScaleY, "localScale.y"},
    {ClipProperty::ScaleZ, "localScale.z"},
    {ClipProperty::Active, "active"},
    {ClipProperty::ImageAlpha, "Image.color.a"},
    {ClipProperty::TextAlpha, "Text.color.a"},
    {ClipProperty::PanelAlpha, "Panel.color.a"},
    {ClipProperty::ImageFill, "Image.fillAmount"},
    {ClipProperty::LightIntensity, "Light.intensity"},
    {ClipProperty::Rotation, "localRotation"},
}};

// The span a time falls in: the last key reached and the one after it (end when none is). Keys
// are met through timeReached, like every deadline, so a step key at 0.5 s is not missed by a
// clock that summed to 0.49999999.
template <class Key>
auto spanAt(const std::vector<Key>& keys, double time) {
    return std::partition_point(keys.begin(), keys.end(), [time](const Key& k) { return timeReached(time, k.time); });
}

// How far `time` is from `from` towards `to`, 0..1.
template <class Key>
double fraction(const Key& from, const Key& to, double time) {
    return std::clamp((time - from.time) / (static_cast<double>(to.time) - from.time), 0.0, 1.0);
}

// The cubic Hermite curve glTF defines: from value v0 leaving with slope out0 to v1 arriving with
// slope in1, over `span` seconds, at s (0..1) of the way.
template <class V>
V hermite(const V& v0, const V& out0, const V& v1, const V& in1, float span, float s) {
    const float s2 = s * s, s3 = s2 * s;
    return v0 * (2 * s3 - 3 * s2 + 1) + out0 * (span * (s3 - 2 * s2 + s)) + v1 * (-2 * s3 + 3 * s2) +
           in1 * (span * (s3 - s2));
}
}  // namespace

const char* clipPropertyName(ClipProperty property) {
    for (const PropertyName& p : kPropertyNames) {
        if (p.property == property) {
            return p.name;
        }
    }
    return "?";
}

bool clipPropertyFromName(const std::string& name, ClipProperty& out) {
    for (const PropertyName& p : kPropertyNames) {
        if (name == p.name) {
            out = p.property;
            return true;
        }
    }
    return false;
}

std::string clipPropertyNames() {
    std::string all;
    for (const PropertyName& p : kPropertyNames) {
        all += (all.empty() ? "" : ", ") + std::string(p.name);
    }
    return all;
}

float ClipCurve::evaluate(double time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    const auto after = spanAt(keys, time);
    if (after == keys.begin()) {
        return keys.front().value;
    }
    const ClipKey& from = *(after - 1);
    if (after == keys.end() || interpolation == ClipInterpolation::Step || property == ClipProperty::Active) {
        return from.value;
    }
    const double u = fraction(from, *after, time);
    if (interpolation == ClipInterpolation::CubicSpline) {
        return hermite(from.value, from.outTangent, after->value, after->inTangent, after->time - from.time,
                       static_cast<float>(u));
    }
    // In doubles: two finite floats can be further apart than a float reaches.
    return static_cast<float>(from.value + (static_cast<double>(after->value) - from.value) * u);
}

quat ClipCurve::evaluateRotation(double time) const {
    if (rotationKeys.empty()) {
        return quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const auto after = spanAt(rotationKeys, time);
    if (after == rotationKeys.begin()) {
        return rotationKeys.front().value;
    }
    const ClipRotationKey& from = *(after - 1);
    if (after == rotationKeys.end() || interpolation == ClipInterpolation::Step) {
        return from.value;
    }
    const auto u = static_cast<float>(fraction(from, *after, time));
    if (interpolation == ClipInterpolation::CubicSpline) {
        const quat q = hermite(from.value, from.outTangent, after->value, after->inTangent, after->time - from.time, u);
        const float length = glm::length(q);
        return length > 1e-12f ? q / length : from.value;
    }
    return glm::slerp(from.value, after->value, u);
}

}  // namespace lurk
