/*
 * Holds the renderer's GLSL and assembles it into complete sources. Mesh shaders are put together
 * per variant: a prelude of #defines picks the features, shared pieces supply skinMatrix() and
 * shadowAt(), and the stage's own body comes last. The vertex stage poses and places the mesh and
 * scales its texture coordinates; the fragment stage sums the lights, mixes in fog, adds emission
 * after the fog so that it is not dimmed, and encodes to sRGB. Shadow depth shaders reuse the
 * skinning piece, while the post shaders sample a finished picture over one full-screen triangle.
 */
#include "engine/render/shader_sources.h"

namespace lurk {

namespace {

// A skinned mesh's joint matrices place it in the world; uModel is then the identity.
const char* const kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTangent;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform float uHandedness;  // -1 where the placement mirrors the mesh, turning its tangent space over
uniform vec2 uTextureScale;
uniform float uTextureMetres;  // above 0: repeat every so many metres of the placed face
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTangent;
void main() {
    mat4 skin = skinMatrix();
    vec4 world = uModel * (skin * vec4(aPosition, 1.0));
    mat3 turn = mat3(skin);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * (turn * aNormal);
    vTangent = vec4(mat3(uModel) * (turn * aTangent.xyz), aTangent.w * uHandedness);
    vec2 scale = uTextureScale;
    if (uTextureMetres > 0.0) {
        // How far one unit of u and of v reaches once placed: the tangent runs along u.
        vec3 along = aTangent.xyz;
        vec3 across = cross(aNormal, aTangent.xyz) * aTangent.w;
        scale *= vec2(length(mat3(uModel) * along), length(mat3(uModel) * across)) / uTextureMetres;
    }
    vUv = aUv * scale;
    gl_Position = uViewProjection * world;
}
)";

// Light i: uLightPosition[i] = (position, kind: 0 point, 1 spot, 2 directional),
// uLightDirection[i] = (where it shines, cosine of half the spot's angle),
// uLightColor[i] = (linear colour x intensity, range),
// uLightShadow[i] = its shadow (see kShadowLookupGlsl). The variant's prelude defines
// LURK_EACH_LIGHT as one EACH_LIGHT(i, shadowed) for each of its lights.
const char* const kMeshFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTangent;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2D uNormalMap;
uniform vec3 uEmission;
uniform float uMetallic;
uniform float uRoughness;
uniform vec3 uAmbient;
uniform vec4 uLightPosition[LURK_MOST_LIGHTS];
uniform vec4 uLightDirection[LURK_MOST_LIGHTS];
uniform vec4 uLightColor[LURK_MOST_LIGHTS];
uniform vec4 uLightShadow[LURK_MOST_LIGHTS];
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPosition;

// The light of light i that reaches this point, and the way to it; `facing` is the surface's own
// normal, off which a shadowed light's picture is looked up.
vec3 arrivingLight(int i, vec3 facing, bool shadowed, out vec3 toLight) {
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
    if (shadowed) strength *= shadowAt(uLightShadow[i], uLightPosition[i], vWorld, facing, distance);
    return uLightColor[i].rgb * strength;
}

// The highlight of light arriving from toLight seen from toEye (Blinn-Phong, normalised): small
// and bright on a smooth surface, wide and faint on a rough one, none at roughness 1. A metal
// tints it with its own colour; anything else gives back a little of the light's own.
vec3 highlight(vec3 normal, vec3 toLight, vec3 toEye, vec3 albedo) {
    if (uRoughness >= 1.0) return vec3(0.0);
    float r2 = max(uRoughness * uRoughness, 0.03);
    float power = 2.0 / (r2 * r2) - 2.0;
    float spread = (power + 8.0) / 25.1327 * pow(max(dot(normal, normalize(toLight + toEye)), 0.0), power);
    return mix(vec3(0.04), albedo, uMetallic) * (spread * max(dot(normal, toLight), 0.0) * (1.0 - uRoughness));
}

// The mesh's normal, turned to the viewer on the back of a double-sided surface.
vec3 facingNormal() {
    vec3 n = normalize(vNormal);
    return gl_FrontFacing ? n : -n;
}

// The normal the surface shows here: the facing one bent by the normal map (tangent-space, +Y
// along the texture's v).
vec3 surfaceNormal(vec3 n) {
#ifndef LURK_NORMAL_MAP
    return n;
#else
    vec3 t = vTangent.xyz - n * dot(n, vTangent.xyz);
    if (dot(t, t) < 1e-12) return n;
    t = normalize(t);
    vec3 b = cross(n, t) * vTangent.w;
    vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
    return normalize(t * m.x + b * m.y + n * m.z);
#endif
}

vec3 srgbFromLinear(vec3 c) {
    c = max(c, vec3(0.0));
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

void main() {
    // The texture is sRGB: sampling it gives linear values.
    vec4 albedo = uColor * texture(uTexture, vUv);
    vec3 color = albedo.rgb;
#ifdef LURK_LIT
    vec3 facing = facingNormal();
    vec3 normal = surfaceNormal(facing);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 direct = vec3(0.0);
    vec3 shine = vec3(0.0);
#define EACH_LIGHT(i, shadowed)                                            \
    {                                                                      \
        vec3 toLight;                                                      \
        vec3 arriving = arrivingLight(i, facing, shadowed, toLight);       \
        direct += arriving * max(dot(normal, toLight), 0.0);               \
        shine += arriving * highlight(normal, toLight, toEye, albedo.rgb); \
    }
    LURK_EACH_LIGHT
    // A metal scatters little of the light that falls on it: it shows it as its highlights.
    color = albedo.rgb * (uAmbient + direct * (1.0 - uMetallic)) + shine;
#endif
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
// texel and a half, so that it does not shadow itself; the test is one filtered tap, whose
// blend of the four nearest texels' answers softens the shadow's edge over a texel (more taps
// cost a frame on a software rasteriser more than their softness is worth).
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
    return texture(uShadowMaps, vec4(at.xy, float(view), at.z));
}
)";

// Skinned like the mesh vertex shader, so that a posed mesh casts the shadow of its pose.
const char* const kShadowDepthVertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * (skinMatrix() * vec4(aPosition, 1.0)); }
)";

// No colour is written: the fragment's depth is stored without any help from the shader, and that
// is all a shadow picture needs. It takes no prelude, so it carries its own #version line.
const char* const kShadowDepthFragmentShader = R"(#version 330 core
void main() {}
)";

}  // namespace

// Both branches define skinMatrix(), so the mesh and shadow vertex shaders call it without asking
// whether the mesh is skinned. aJoints is an integer attribute: it must be fed with
// glVertexAttribIPointer, and its values must stay below the 64 matrices of uJoints. The weights
// should add up to 1: 0.75 and 0.25 give three quarters of one joint's matrix and a quarter of the
// other's, while a sum of 0.5 would halve the position's w as well.
const char* const kSkinningGlsl = R"(
#ifdef LURK_SKINNED
layout(location = 4) in uvec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uJoints[64];
mat4 skinMatrix() {
    return aWeights.x * uJoints[aJoints.x] + aWeights.y * uJoints[aJoints.y] +
           aWeights.z * uJoints[aJoints.z] + aWeights.w * uJoints[aJoints.w];
}
#else
mat4 skinMatrix() { return mat4(1.0); }
#endif
)";

ShaderSources meshShaderSources(const MeshShaderVariant& variant) {
    // kGlslVersion must end its line, since a #define has to start one. LURK_MOST_LIGHTS is set
    // for unlit variants too, because the fragment shader declares its light arrays either way.
    std::string prelude = std::string(kGlslVersion) + "#define LURK_MOST_LIGHTS " + std::to_string(kMostLights) + '\n';
    if (variant.skinned) prelude += "#define LURK_SKINNED\n";
    if (variant.lit) prelude += "#define LURK_LIT\n";
    if (variant.normalMap) prelude += "#define LURK_NORMAL_MAP\n";
    // Unrolls the light loop into a macro. EACH_LIGHT may be defined later, inside the fragment
    // shader's main(), because a macro's text is expanded where it is used. With 1 shadowed light
    // the line reads EACH_LIGHT(0, true) EACH_LIGHT(1, false) and so on, one for each slot.
    prelude += "#define LURK_EACH_LIGHT";
    // The shader gets no light count and evaluates every slot, so a slot without a light needs a
    // colour of 0. An unlit variant leaves the macro empty.
    for (int i = 0; variant.lit && i < kMostLights; ++i) {
        // Shadowed lights must fill the first slots. `shadowed` is a literal, so the other slots
        // skip the shadow lookup. A shadowed slot indexes uShadowMatrix from uLightShadow[i].x -
        // 1, so x must be at least 1 there. A point light takes six views in a row: two of them
        // use up all 12 matrices.
        prelude += " EACH_LIGHT(" + std::to_string(i) + ", " + (i < variant.shadowedLights ? "true" : "false") + ")";
    }
    prelude += '\n';
    // The shared piece goes before the body because GLSL needs a function declared before it is
    // called: main() calls skinMatrix(), and arrivingLight() calls shadowAt().
    return {prelude + kSkinningGlsl + kMeshVertexShader, prelude + kShadowLookupGlsl + kMeshFragmentShader};
}

// Of the variant's features only skinning moves a vertex, so lit and unlit meshes can share these
// sources. The attribute locations match the mesh shader's, so one vertex layout serves both
// passes.
ShaderSources shadowDepthShaderSources(bool skinned) {
    return {std::string(kGlslVersion) + (skinned ? "#define LURK_SKINNED\n" : "") + kSkinningGlsl + kShadowDepthVertexShader,
            kShadowDepthFragmentShader};
}

// Needs no vertex attributes: gl_VertexID 0, 1 and 2 give the corners (0, 0), (2, 0) and (0, 2).
// Doubled and less 1, they become the clip positions (-1, -1), (3, -1) and (-1, 3), and what
// reaches past 1 is clipped away, so vUv runs from 0 to 1 over the screen. A core profile still
// wants a vertex array object bound for the draw.
const char* const kFullScreenVertexShader = R"(#version 330 core
out vec2 vUv;
void main() {
    // Vertices 0, 1, 2 make one triangle over the whole screen.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Joins literals at compile time, so `body` must be a string literal too. vUv has to keep the name
// kFullScreenVertexShader gives it, or the two stages will not link.
#define LURK_POST_SHADER(body) \
    "#version 330 core\n"      \
    "in vec2 vUv;\n"           \
    "out vec4 fragColor;\n"    \
    "uniform sampler2D uSource;\n" body

// Each effect's settings are uniforms of its own. In vignette, a smoothness of 0.4 starts the
// shade at 0.6 of the way to the corners, where it is all but full; the 1e-4 keeps the smoothstep
// edges apart at smoothness 0, as equal edges give an undefined result. In noise, `size` is in
// pixels, the pattern shifts by 17 pixels each time `time` grows by a sixtieth, and the grain lies
// between -0.5 and 0.5, so it darkens as well as brightens.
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
// Taken from the array itself, so a new entry is counted without an edit here.
const int kPostShaderCount = sizeof(kPostShaders) / sizeof(kPostShaders[0]);

#undef LURK_POST_SHADER

}  // namespace lurk
