#pragma once
// The mesh programs, one for each variant a draw has asked for (see MeshShaderVariant), built the
// first time a draw needs one and kept for the renderer's life.

#include <map>
#include <memory>

#include "engine/render/gl_program.h"
#include "engine/render/shader_sources.h"

namespace lurk {

class MeshPrograms {
public:
    struct Uniforms {
        GLint model, normalMatrix, viewProjection, color, texture, emission, ambient;
        GLint lightPosition, lightDirection, lightColor, lightShadow, shadowMaps, shadowMatrix;
        GLint fog, fogColor, fogDensity, cameraPosition;
        GLint handedness, normalMap, joints, metallic, roughness, textureScale, textureMetres;
    };
    struct Program {
        explicit Program(const MeshShaderVariant& variant);
        GlProgram gl;
        Uniforms at;
        // The view whose camera uniforms it holds (the mesh pass counts its views).
        unsigned viewSetUp = 0;
    };

    Program& get(const MeshShaderVariant& variant);

private:
    std::map<int, std::unique_ptr<Program>> programs_;
};

}  // namespace lurk
