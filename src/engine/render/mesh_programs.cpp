/*
 * Builds and caches the GL programs that draw meshes. A variant is squeezed into an integer key,
 * and the key's first request compiles the generated GLSL and looks up its uniform locations.
 * Later requests for that key get the same object back.
 */
#include "engine/render/mesh_programs.h"

namespace lurk {

namespace {

// An unlit mesh has no lights and no use for a normal map: all such draws share one program.
int keyOf(const MeshShaderVariant& v) {
    if (!v.lit) return v.skinned ? 2 : 0;
    // Bit 0 marks lit, so no lit key meets an unlit 0 or 2. Lit, skinned, without a normal map and
    // with 3 shadowed lights gives 1 | 2 | 24 = 27.
    return 1 | (v.skinned ? 2 : 0) | (v.normalMap ? 4 : 0) | (v.shadowedLights << 3);
}

GlProgram build(const MeshShaderVariant& variant) {
    const ShaderSources sources = meshShaderSources(variant);
    return GlProgram(variant.lit ? "lit" : "unlit", {sources.vertex.c_str()}, {sources.fragment.c_str()});
}

}  // namespace

MeshPrograms::Program::Program(const MeshShaderVariant& variant) : gl(build(variant)) {
    const GlProgram& p = gl;
    // Filled by position, so this order must match the fields of Uniforms exactly.
    at = {p.uniform("uModel"),          p.uniform("uNormalMatrix"),   p.uniform("uViewProjection"),
          p.uniform("uColor"),          p.uniform("uTexture"),        p.uniform("uEmission"),
          p.uniform("uAmbient"),        p.uniform("uLightPosition"),  p.uniform("uLightDirection"),
          p.uniform("uLightColor"),     p.uniform("uLightShadow"),    p.uniform("uShadowMaps"),
          p.uniform("uShadowMatrix"),   p.uniform("uFog"),            p.uniform("uFogColor"),
          p.uniform("uFogDensity"),     p.uniform("uCameraPosition"), p.uniform("uHandedness"),
          p.uniform("uNormalMap"),      p.uniform("uJoints"),         p.uniform("uMetallic"),
          p.uniform("uRoughness"),     p.uniform("uTextureScale"),   p.uniform("uTextureMetres")};
}

MeshPrograms::Program& MeshPrograms::get(const MeshShaderVariant& variant) {
    std::unique_ptr<Program>& program = programs_[keyOf(variant)];
    if (!program) program = std::make_unique<Program>(variant);
    return *program;
}

}  // namespace lurk
