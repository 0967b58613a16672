#pragma once
// The GLSL of the renderer's own shaders (GLSL 3.30 core).

namespace lurk {

inline constexpr const char* kGlslVersion = "#version 330 core\n";

// Meshes: "lit" (per-pixel light from up to kMostLights lights, their shadows, ambient, fog) and
// "unlit". Colours come in linear and go out encoded as sRGB. The fragment shader is three
// pieces: kGlslVersion, kShadowLookupGlsl, kMeshFragmentShader.
inline constexpr int kMostLights = 8;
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
