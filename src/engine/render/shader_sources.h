#pragma once
// The GLSL of the renderer's own shaders (GLSL 3.30 core).

namespace lurk {

// Meshes: "lit" (per-pixel light from up to kMostLights lights, ambient, fog) and "unlit".
inline constexpr int kMostLights = 8;
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;

// Image effects: one triangle covering the screen, then a fragment shader per effect.
extern const char* const kFullScreenVertexShader;
struct PostShaderSource {
    const char* name;  // the material's shader
    const char* fragment;
};
extern const PostShaderSource kPostShaders[];
extern const int kPostShaderCount;

}  // namespace lurk
