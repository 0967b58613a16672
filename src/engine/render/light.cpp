/*
 * Maps a light's fields to their names in content, including the three names for its type, and
 * keeps the light listed with the graphics service while it is enabled.
 */
#include "platform/light.h"

#include "engine/core/engine_side.h"
#include "platform/render.h"

namespace lurk {

void FieldCodec<LightType>::read(const Json& j, LightType& out, ContentReader& r) {
    static const std::pair<const char*, LightType> kNames[] = {
        {"point", LightType::Point},
        {"spot", LightType::Spot},
        {"directional", LightType::Directional},
    };
    readNamedValue(j, kNames, out, r);
}

void Light::describe(Describe<Light>& d) {
    // In content "type" already names the component's own type.
    d.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows)
        .field("shadowBias", &Light::shadowBias);
}

// Adding and removing must stay paired, as the service is handed this object itself, not its
// values.
void Light::onEnable() { EngineSide::add(graphics(), *this); }
void Light::onDisable() { EngineSide::remove(graphics(), *this); }

}  // namespace lurk
