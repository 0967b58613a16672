#include "engine/render/mesh_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/model/skin_pose.h"
#include "engine/render/primitive_mesh_data.h"
#include "engine/render/shader_sources.h"
#include "platform/light.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace lurk {

namespace {

constexpr float kDirectional = -1.0f;  // a directional light sorts nearest of all
constexpr GLint kNormalMapUnit = 1;

}  // namespace

MeshPass::MeshPass(GlTextures& textures, Log& log)
    : textures_(textures), log_(log), program_("lit", kMeshVertexShader, kMeshFragmentShader) {
    for (size_t i = 0; i < meshes_.size(); ++i) {
        meshes_[i] = std::make_unique<GlMesh>(primitiveMeshData(static_cast<PrimitiveMesh>(i)));
    }
    const GlProgram& p = program_;
    at_ = {p.uniform("uModel"),          p.uniform("uNormalMatrix"),   p.uniform("uViewProjection"),
           p.uniform("uColor"),          p.uniform("uTexture"),        p.uniform("uEmission"),
           p.uniform("uLit"),            p.uniform("uAmbient"),        p.uniform("uLightCount"),
           p.uniform("uLightPosition"),  p.uniform("uLightDirection"), p.uniform("uLightColor"),
           p.uniform("uFog"),            p.uniform("uFogColor"),       p.uniform("uFogDensity"),
           p.uniform("uCameraPosition"), p.uniform("uHandedness"),     p.uniform("uNormalMap"),
           p.uniform("uHasNormalMap"),   p.uniform("uSkinned"),        p.uniform("uJoints"),
           p.uniform("uMetallic"),       p.uniform("uRoughness")};
}

void MeshPass::draw(const Camera& camera, float aspect, const std::vector<MeshRenderer*>& renderers,
                    const std::vector<Light*>& lights, const RenderSettings& settings) {
    const vec3 eye = camera.transform().position();
    opaque_.clear();
    blended_.clear();
    for (const MeshRenderer* renderer : renderers) {
        if (!camera.seesLayer(renderer->object().layer())) continue;
        const bool skinned = renderer->modelPart.skin != nullptr;
        const BoundingSphere bounds = worldBounds(*renderer);
        Item item{renderer, skinned ? mat4(1.0f) : renderer->transform().localToWorldMatrix(), bounds,
                  glm::distance(eye, bounds.centre)};
        (renderer->material.color.a < 1.0f ? blended_ : opaque_).push_back(item);
    }
    std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

    lights_.clear();
    for (const Light* light : lights) {
        const Transform& t = light->transform();
        const float kind = light->type == LightType::Point ? 0.0f : light->type == LightType::Spot ? 1.0f : 2.0f;
        const float halfAngle = glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f);
        lights_.push_back({vec4(t.position(), kind), vec4(t.forward(), std::cos(halfAngle)),
                           vec4(light->color * light->intensity, std::max(light->range, 1e-3f))});
    }

    program_.use();
    setUniform(at_.viewProjection, camera.projectionMatrix(aspect) * camera.viewMatrix());
    setUniform(at_.cameraPosition, eye);
    setUniform(at_.ambient, settings.ambientLight);
    setUniform(at_.fog, settings.fog.enabled ? 1 : 0);
    setUniform(at_.fogColor, settings.fog.color);
    setUniform(at_.fogDensity, settings.fog.density);
    setUniform(at_.texture, 0);
    setUniform(at_.normalMap, kNormalMapUnit);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    for (const Item& item : opaque_) drawItem(item);
    if (!blended_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& item : blended_) drawItem(item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void MeshPass::drawItem(const Item& item) {
    const glm::mat3 linear(item.model);
    const float determinant = glm::determinant(linear);
    if (std::abs(determinant) < 1e-12f) return;  // scaled flat to nothing: nothing to see
    const Material& material = item.renderer->material;
    bool lit = true;
    if (material.shader == "unlit") {
        lit = false;
    } else if (material.shader != "lit" && reported_.insert(material.shader).second) {
        log_.write("mesh shader \"" + material.shader + "\" does not exist (\"lit\" or \"unlit\"); drawn lit");
    }
    // A mirroring scale turns the winding inside out.
    glFrontFace(determinant < 0.0f ? GL_CCW : GL_CW);
    setUniform(at_.model, item.model);
    setUniform(at_.normalMatrix, glm::transpose(glm::inverse(linear)));
    setUniform(at_.handedness, determinant < 0.0f ? -1.0f : 1.0f);
    setUniform(at_.color, material.color);
    setUniform(at_.emission, material.emission);
    setUniform(at_.metallic, material.metallic);
    setUniform(at_.roughness, material.roughness);
    setUniform(at_.lit, lit ? 1 : 0);
    if (lit) useLights(item.bounds.centre, item.bounds.radius);
    const ModelPart& part = item.renderer->modelPart;
    setUniform(at_.skinned, part.skin ? 1 : 0);
    if (part.skin) {
        skinMatrices(*item.renderer, joints_);
        glUniformMatrix4fv(at_.joints, static_cast<GLsizei>(joints_.size()), GL_FALSE, glm::value_ptr(joints_[0]));
    }
    setUniform(at_.hasNormalMap, material.normalMap.empty() ? 0 : 1);
    if (!material.normalMap.empty()) {
        glActiveTexture(GL_TEXTURE0 + kNormalMapUnit);
        glBindTexture(GL_TEXTURE_2D, textures_.get(material.normalMap));
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, textures_.get(material.texture));
    if (material.doubleSided) glDisable(GL_CULL_FACE);
    const GlMesh& mesh = meshOf(*item.renderer);
    mesh.bind();
    mesh.draw();
    if (material.doubleSided) glEnable(GL_CULL_FACE);
}

const GlMesh& MeshPass::meshOf(const MeshRenderer& renderer) {
    if (renderer.modelPart.surface) return modelMeshes_.get(*renderer.modelPart.surface);
    return *meshes_[static_cast<size_t>(renderer.mesh)];
}

void MeshPass::useLights(const vec3& position, float radius) {
    nearest_.clear();
    for (const LightData& light : lights_) {
        if (light.position.w > 1.5f) {
            nearest_.emplace_back(kDirectional, &light);
            continue;
        }
        const float distance = glm::distance(vec3(light.position), position);
        if (distance - radius < light.color.w) nearest_.emplace_back(distance, &light);
    }
    const size_t count = std::min<size_t>(nearest_.size(), kMostLights);
    if (nearest_.size() > count) {
        std::partial_sort(nearest_.begin(), nearest_.begin() + count, nearest_.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    vec4 positions[kMostLights], directions[kMostLights], colors[kMostLights];
    for (size_t i = 0; i < count; ++i) {
        positions[i] = nearest_[i].second->position;
        directions[i] = nearest_[i].second->direction;
        colors[i] = nearest_[i].second->color;
    }
    const auto n = static_cast<GLsizei>(count);
    setUniform(at_.lightCount, static_cast<int>(n));
    if (n == 0) return;
    glUniform4fv(at_.lightPosition, n, glm::value_ptr(positions[0]));
    glUniform4fv(at_.lightDirection, n, glm::value_ptr(directions[0]));
    glUniform4fv(at_.lightColor, n, glm::value_ptr(colors[0]));
}

}  // namespace lurk
