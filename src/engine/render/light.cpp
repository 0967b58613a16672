#include "platform/light.h"
#include "platform/render.h"

namespace lurk {

void FieldCodec<LightType>::read(const Json& j, LightType& out, ContentReader& r) {
    if (j == "point") {
        out = LightType::Point;
    } else if (j == "spot") {
        out = LightType::Spot;
    } else if (j == "directional") {
        out = LightType::Directional;
    } else {
        r.expected("\"point\", \"spot\" or \"directional\"", j);
    }
}

void Light::describe(Describe<Light>& d) {
    // In content "type" already names the component's own type.
    d.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

void Light::onEnable() { graphics().add(*this); }
void Light::onDisable() { graphics().remove(*this); }

}  // namespace lurk
