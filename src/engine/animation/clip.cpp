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

constexpr std::array<PropertyName, 15> kPropertyNames{{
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
}};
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
    // The last key reached; keys are met through timeReached, like every deadline, so a step key
    // at 0.5 s is not missed by a clock that summed to 0.49999999.
    const auto after =
        std::find_if(keys.begin(), keys.end(), [time](const ClipKey& k) { return !timeReached(time, k.time); });
    if (after == keys.begin()) {
        return keys.front().value;
    }
    const ClipKey& from = *(after - 1);
    if (after == keys.end() || step || property == ClipProperty::Active) {
        return from.value;
    }
    const double u = std::clamp((time - from.time) / (static_cast<double>(after->time) - from.time), 0.0, 1.0);
    // In doubles: two finite floats can be further apart than a float reaches.
    return static_cast<float>(from.value + (static_cast<double>(after->value) - from.value) * u);
}

}  // namespace lurk
