#include "engine/render/shader_sources.h"

namespace lurk {

const char* const kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Light i: uLightPosition[i] = (position, kind: 0 point, 1 spot, 2 directional),
// uLightDirection[i] = (where it shines, cosine of half the spot's angle),
// uLightColor[i] = (linear colour x intensity, range),
// uLightShadow[i] = its shadow (see kShadowLookupGlsl). The first uShadowedLightCount lights
// are those with shadows: a separate loop looks up only theirs, as a software rasteriser runs
// both sides of a branch but stops a loop whose bound is the same for every pixel.
const char* const kMeshFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uEmission;
uniform bool uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform int uShadowedLightCount;
uniform vec4 uLightPosition[8];
uniform vec4 uLightDirection[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightShadow[8];
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPosition;

vec3 lightAt(int i, vec3 normal, bool shadowed) {
    vec3 toLight;
    float distance = 0.0;
    float strength = 1.0;
    if (uLightPosition[i].w > 1.5) {
        toLight = -uLightDirection[i].xyz;
    } else {
        vec3 offset = uLightPosition[i].xyz - vWorld;
        distance = length(offset);
        toLight = offset / max(distance, 1e-5);
        // Falls smoothly to nothing at the light's range.
        float reach = clamp(1.0 - (distance * distance) / (uLightColor[i].w * uLightColor[i].w), 0.0, 1.0);
        strength = reach * reach;
        if (uLightPosition[i].w > 0.5) {
            float cosOuter = uLightDirection[i].w;
            float cosAngle = dot(-toLight, uLightDirection[i].xyz);
            strength *= smoothstep(cosOuter, mix(cosOuter, 1.0, 0.2), cosAngle);
        }
    }
    strength *= max(dot(normal, toLight), 0.0);
    if (shadowed) strength *= shadowAt(uLightShadow[i], uLightPosition[i], vWorld, normal, distance);
    return uLightColor[i].rgb * strength;
}

vec3 srgbFromLinear(vec3 c) {
    c = max(c, vec3(0.0));
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

void main() {
    // The texture is sRGB: sampling it gives linear values.
    vec4 albedo = uColor * texture(uTexture, vUv);
    vec3 color = albedo.rgb;
    if (uLit) {
        vec3 normal = normalize(vNormal);
        vec3 light = uAmbient;
        for (int i = 0; i < uShadowedLightCount; ++i) light += lightAt(i, normal, true);
        for (int i = uShadowedLightCount; i < uLightCount; ++i) light += lightAt(i, normal, false);
        color *= light;
    }
    if (uFog) {
        float depth = distance(vWorld, uCameraPosition) * uFogDensity;
        color = mix(uFogColor, color, exp(-depth * depth));
    }
    fragColor = vec4(srgbFromLinear(color + uEmission), albedo.a);
}
)";

// uShadowMatrix[v] takes world space to the clip space of view v, which is layer v of
// uShadowMaps. A light's shadow = (its first view + 1, or 0 for none; bias in metres; the size of
// a texel in metres, per metre from the light for a spot or point light; a texel in texture
// coordinates). A surface is tested a little off itself, along its normal, by the bias and a
// texel and a half, so that it does not shadow itself; the test is four filtered taps, whose
// blend softens the shadow's edge over about three texels.
const char* const kShadowLookupGlsl = R"(
uniform sampler2DArrayShadow uShadowMaps;
uniform mat4 uShadowMatrix[12];

float shadowAt(vec4 shadow, vec4 light, vec3 world, vec3 normal, float distance) {
    bool directional = light.w > 1.5;
    float texel = directional ? shadow.z : shadow.z * distance;
    vec3 p = world + normal * (shadow.y + 1.5 * texel);
    int view = int(shadow.x) - 1;
    if (light.w < 0.5) {
        // A point light: the face of its cube that looks towards the surface.
        vec3 d = p - light.xyz;
        vec3 a = abs(d);
        if (a.x >= a.y && a.x >= a.z) {
            view += d.x > 0.0 ? 0 : 1;
        } else if (a.y >= a.z) {
            view += d.y > 0.0 ? 2 : 3;
        } else {
            view += d.z > 0.0 ? 4 : 5;
        }
    }
    vec4 clip = uShadowMatrix[view] * vec4(p, 1.0);
    vec3 at = clip.xyz / clip.w * 0.5 + 0.5;
    // Past the edge of a directional light's picture nothing is known to block it.
    if (directional && (any(lessThan(at, vec3(0.0))) || any(greaterThan(at, vec3(1.0))))) return 1.0;
    float tap = 0.5 * shadow.w;
    float layer = float(view);
    return 0.25 * (texture(uShadowMaps, vec4(at.xy + vec2(-tap, -tap), layer, at.z)) +
                   texture(uShadowMaps, vec4(at.xy + vec2(tap, -tap), layer, at.z)) +
                   texture(uShadowMaps, vec4(at.xy + vec2(-tap, tap), layer, at.z)) +
                   texture(uShadowMaps, vec4(at.xy + vec2(tap, tap), layer, at.z)));
}
)";

const char* const kShadowDepthVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const char* const kShadowDepthFragmentShader = R"(#version 330 core
void main() {}
)";

const char* const kFullScreenVertexShader = R"(#version 330 core
out vec2 vUv;
void main() {
    // Vertices 0, 1, 2 make one triangle over the whole screen.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

#define LURK_POST_SHADER(body) \
    "#version 330 core\n"      \
    "in vec2 vUv;\n"           \
    "out vec4 fragColor;\n"    \
    "uniform sampler2D uSource;\n" body

const PostShaderSource kPostShaders[] = {
    {"copy", LURK_POST_SHADER(R"(
void main() { fragColor = texture(uSource, vUv); }
)")},
    {"grayscale", LURK_POST_SHADER(R"(
uniform float amount;
void main() {
    vec4 c = texture(uSource, vUv);
    float luma = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(mix(c.rgb, vec3(luma), amount), c.a);
}
)")},
    {"vignette", LURK_POST_SHADER(R"(
uniform float intensity;
uniform float smoothness;
void main() {
    vec4 c = texture(uSource, vUv);
    float fromCentre = length(vUv - 0.5) * 1.41421356;  // 1 at the corners
    float shade = smoothstep(1.0 - smoothness, 1.0 + 1e-4, fromCentre);
    fragColor = vec4(c.rgb * (1.0 - intensity * shade), c.a);
}
)")},
    {"noise", LURK_POST_SHADER(R"(
uniform float amount;
uniform float time;
uniform vec2 size;
void main() {
    vec4 c = texture(uSource, vUv);
    vec2 pixel = floor(vUv * size) + vec2(floor(time * 60.0) * 17.0, 0.0);
    float grain = fract(sin(dot(pixel, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
    fragColor = vec4(c.rgb + grain * amount, c.a);
}
)")},
    {"tint", LURK_POST_SHADER(R"(
uniform vec4 color;
void main() { fragColor = texture(uSource, vUv) * color; }
)")},
};
const int kPostShaderCount = sizeof(kPostShaders) / sizeof(kPostShaders[0]);

#undef LURK_POST_SHADER

}  // namespace lurk
