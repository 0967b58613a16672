#pragma once
// The GLSL of the renderer's own shaders (GLSL 3.30 core).

#include "engine/render/mesh_data.h"

namespace lurk {

inline constexpr const char* kGlslVersion = "#version 330 core\n";

// Meshes: "lit" (per-pixel light from up to kMostLights lights, their shadows, ambient, fog) and
// "unlit". Colours come in linear and go out encoded as sRGB. The fragment shader is three
// pieces: kGlslVersion, kShadowLookupGlsl, kMeshFragmentShader.
inline constexpr int kMostLights = 8;

// Skinning, for every vertex shader that draws meshes (a depth-only one as well): the joints and
// weights at attributes 4 and 5, the joint matrices (engine/model/skin_pose.h) in uJoints, and
// skinMatrix(), which takes a vertex from its mesh's space to the world when uSkinned is set and
// is the identity otherwise. Pasted into a shader's source after its #version line.
#define LURK_SKINNING_GLSL                                                              \
    "layout(location = 4) in uvec4 aJoints;\n"                                          \
    "layout(location = 5) in vec4 aWeights;\n"                                          \
    "uniform bool uSkinned;\n"                                                          \
    "uniform mat4 uJoints[64];\n"                                                       \
    "mat4 skinMatrix() {\n"                                                             \
    "    if (!uSkinned) return mat4(1.0);\n"                                            \
    "    return aWeights.x * uJoints[aJoints.x] + aWeights.y * uJoints[aJoints.y] +\n"  \
    "           aWeights.z * uJoints[aJoints.z] + aWeights.w * uJoints[aJoints.w];\n"   \
    "}\n"
static_assert(kMostJoints == 64, "uJoints in LURK_SKINNING_GLSL holds kMostJoints matrices");
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;

// Shadows: depth pictures seen from the lights, up to kMostShadowViews of them as the layers of
// one array texture on unit kShadowTextureUnit (a spot or directional light has one view, a
// point light six: one for each face of a cube), and the lookup the mesh shader makes in them.
inline constexpr int kMostShadowViews = 12;
inline constexpr int kShadowTextureUnit = 7;
extern const char* const kShadowLookupGlsl;
// Draws a mesh's depth only; it takes the mesh vertex shader's inputs.
extern const char* const kShadowDepthVertexShader;
extern const char* const kShadowDepthFragmentShader;

// Image effects: one triangle covering the screen, then a fragment shader per effect.
extern const char* const kFullScreenVertexShader;
struct PostShaderSource {
    const char* name;  // the material's shader
    const char* fragment;
};
extern const PostShaderSource kPostShaders[];
extern const int kPostShaderCount;

}  // namespace lurk
