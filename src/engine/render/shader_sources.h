#pragma once
// The GLSL of the renderer's own shaders (GLSL 3.30 core).

#include <string>

#include "engine/render/mesh_data.h"

namespace lurk {

inline constexpr const char* kGlslVersion = "#version 330 core\n";

// Meshes: "lit" (per-pixel light from the kMostLights lights nearest a mesh, their shadows,
// ambient, fog) and "unlit". Colours come in linear and go out encoded as sRGB.
inline constexpr int kMostLights = 4;

// What one mesh program is built for. A software rasteriser runs both sides of every branch,
// and reads an array indexed by a loop's counter lane by lane, so each choice a draw makes (lit
// or not, a normal map or not, skinned or not, how many lights have shadows) is fixed when a
// program is built rather than tested per pixel, and each of a lit program's kMostLights lights
// is written out on its own; a draw that has fewer fills the rest with lights of no strength
// (few programs to build outweigh the little such a light costs).
struct MeshShaderVariant {
    bool lit = true;
    bool normalMap = false;
    bool skinned = false;
    int shadowedLights = 0;  // the first lights, those with shadows
};
struct ShaderSources {
    std::string vertex;
    std::string fragment;
};
ShaderSources meshShaderSources(const MeshShaderVariant& variant);

// Skinning, in every vertex shader that draws meshes (a depth-only one as well): with
// LURK_SKINNED defined, the joints and weights at attributes 4 and 5 and the joint matrices
// (engine/model/skin_pose.h) in uJoints; skinMatrix() takes a vertex from its mesh's space to the
// world then, and is the identity otherwise.
static_assert(kMostJoints == 64, "uJoints in kSkinningGlsl holds kMostJoints matrices");
extern const char* const kSkinningGlsl;

// Shadows: depth pictures seen from the lights, up to kMostShadowViews of them as the layers of
// one array texture on unit kShadowTextureUnit (a spot or directional light has one view, a
// point light six: one for each face of a cube), which the lit mesh shader looks up.
inline constexpr int kMostShadowViews = 12;
inline constexpr int kShadowTextureUnit = 7;
// Draws a mesh's depth only; it takes the mesh vertex shader's inputs.
ShaderSources shadowDepthShaderSources(bool skinned);

// Image effects: one triangle covering the screen, then a fragment shader per effect.
extern const char* const kFullScreenVertexShader;
struct PostShaderSource {
    const char* name;  // the material's shader
    const char* fragment;
};
extern const PostShaderSource kPostShaders[];
extern const int kPostShaderCount;

}  // namespace lurk
