#pragma once
// A light: what it is and how strong; the renderer reads it from the Graphics service.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace lurk {

enum class LightType { Point, Spot, Directional };

// "point", "spot" or "directional".
template <>
struct FieldCodec<LightType> {
    static void read(const Json& j, LightType& out, ContentReader& r);
};

class Light : public Component {
public:
    static void describe(Describe<Light>& d);

    LightType type = LightType::Point;  // content: "lightType"
    vec3 color{1.0f};         // red, green, blue, 0..1, sRGB
    float intensity = 1.0f;
    float range = 10.0f;      // metres a point or spot light reaches
    float spotAngle = 30.0f;  // degrees across a spot light's cone
    // Whether what its light meets leaves a shadow behind; a frame shadows a bounded number of
    // lights, those nearest the camera first.
    bool shadows = false;
    float shadowBias = 0.02f;  // metres a lit surface is moved off itself before it tests for shadow

    void onEnable() override;
    void onDisable() override;
};

}  // namespace lurk
