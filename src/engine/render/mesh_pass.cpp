#include "engine/render/mesh_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/model/skin_pose.h"
#include "engine/render/color_space.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_bounds.h"
#include "engine/render/primitive_mesh_data.h"
#include "engine/render/shader_sources.h"
#include "engine/render/shadow_pass.h"
#include "platform/light.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace lurk {

namespace {

constexpr float kDirectional = -1.0f;  // a directional light sorts nearest of all
constexpr GLint kNormalMapUnit = 1;

// Whether a sphere lies wholly outside a spot light's cone (the shader's light is nothing there):
// farther from the cone's side than its radius, or behind the light.
// `direction` is the light's as the shader takes it: where it shines, the cosine of half its angle.
bool outsideCone(const vec3& apex, const vec4& direction, const vec3& centre, float radius) {
    const vec3 offset = centre - apex;
    const float along = glm::dot(offset, vec3(direction));
    const float across = std::sqrt(std::max(glm::dot(offset, offset) - along * along, 0.0f));
    const float cosHalf = direction.w, sinHalf = std::sqrt(std::max(1.0f - cosHalf * cosHalf, 0.0f));
    return across * cosHalf - along * sinHalf > radius || along < -radius;
}

}  // namespace

MeshPass::MeshPass(GlTextures& textures, Log& log)
    : textures_(textures),
      log_(log),
      program_("lit", {kMeshVertexShader}, {kGlslVersion, kShadowLookupGlsl, kMeshFragmentShader}) {
    for (size_t i = 0; i < meshes_.size(); ++i) {
        meshes_[i] = std::make_unique<GlMesh>(primitiveMeshData(static_cast<PrimitiveMesh>(i)));
    }
    const GlProgram& p = program_;
    at_ = {p.uniform("uModel"),          p.uniform("uNormalMatrix"),   p.uniform("uViewProjection"),
           p.uniform("uColor"),          p.uniform("uTexture"),        p.uniform("uEmission"),
           p.uniform("uLit"),            p.uniform("uAmbient"),        p.uniform("uLightCount"),
           p.uniform("uLightPosition"),  p.uniform("uLightDirection"), p.uniform("uLightColor"),
           p.uniform("uLightShadow"),    p.uniform("uShadowMaps"),     p.uniform("uShadowMatrix"),
           p.uniform("uFog"),            p.uniform("uFogColor"),       p.uniform("uFogDensity"),
           p.uniform("uCameraPosition"), p.uniform("uShadowedLightCount"), p.uniform("uHandedness"),
           p.uniform("uNormalMap"),      p.uniform("uHasNormalMap"),   p.uniform("uSkinned"),
           p.uniform("uJoints"),         p.uniform("uMetallic"),       p.uniform("uRoughness")};
}

void MeshPass::collect(const std::vector<MeshRenderer*>& renderers) {
    items_.clear();
    joints_.clear();
    poses_.clear();
    for (const MeshRenderer* renderer : renderers) {
        const Material& material = renderer->material;
        const bool castsShadow = renderer->castShadows && material.color.a >= 1.0f && material.shader != "unlit";
        const BoundingSphere bounds = worldBounds(*renderer);
        pose_.clear();
        if (renderer->modelPart.skin) skinMatrices(*renderer, pose_);
        const bool skinned = !pose_.empty();
        poses_.emplace_back(joints_.size(), pose_.size());
        joints_.insert(joints_.end(), pose_.begin(), pose_.end());
        items_.push_back({renderer, &meshOf(*renderer), skinned ? mat4(1.0f) : renderer->transform().localToWorldMatrix(),
                          bounds.centre, bounds.radius, castsShadow, {}});
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        items_[i].joints = std::span<const mat4>(joints_).subspan(poses_[i].first, poses_[i].second);
    }
}

void MeshPass::draw(const Camera& camera, float aspect, const std::vector<Light*>& lights, const RenderSettings& settings,
                    const ShadowPass& shadows, RenderStats& stats) {
    const vec3 eye = camera.transform().position();
    const mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    const Frustum view(viewProjection);
    opaque_.clear();
    blended_.clear();
    for (const DrawItem& item : items_) {
        if (!camera.seesLayer(item.renderer->object().layer())) continue;
        if (!view.mayContain(item.centre, item.radius)) {
            ++stats.itemsCulled;
            continue;
        }
        (item.renderer->material.color.a < 1.0f ? blended_ : opaque_).push_back({&item, glm::distance(eye, item.centre)});
    }
    // Nearest first, so that what is hidden behind costs no lighting: the depth test meets it
    // before its fragments are shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const Sorted& a, const Sorted& b) { return a.distance < b.distance; });
    std::sort(blended_.begin(), blended_.end(), [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });

    lights_.clear();
    for (const Light* light : lights) {
        const Transform& t = light->transform();
        const float kind = light->type == LightType::Point ? 0.0f : light->type == LightType::Spot ? 1.0f : 2.0f;
        const float halfAngle = glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f);
        lights_.push_back({vec4(t.position(), kind), vec4(t.forward(), std::cos(halfAngle)),
                           vec4(linearFromSrgb(light->color) * light->intensity, std::max(light->range, 1e-3f)),
                           shadows.shadowOf(*light)});
    }

    program_.use();
    setUniform(at_.viewProjection, viewProjection);
    setUniform(at_.cameraPosition, eye);
    setUniform(at_.ambient, linearFromSrgb(settings.ambientLight));
    setUniform(at_.fog, settings.fog.enabled ? 1 : 0);
    setUniform(at_.fogColor, linearFromSrgb(settings.fog.color));
    setUniform(at_.fogDensity, settings.fog.density);
    setUniform(at_.texture, 0);
    setUniform(at_.normalMap, kNormalMapUnit);
    shadows.use(at_.shadowMaps, at_.shadowMatrix);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    for (const Sorted& s : opaque_) drawItem(*s.item);
    if (!blended_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Sorted& s : blended_) drawItem(*s.item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    stats.itemsDrawn += static_cast<int>(opaque_.size() + blended_.size());
}

void MeshPass::drawItem(const DrawItem& item) {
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
    setUniform(at_.color, linearFromSrgb(material.color));
    setUniform(at_.emission, linearFromSrgb(material.emission));
    setUniform(at_.metallic, material.metallic);
    setUniform(at_.roughness, material.roughness);
    setUniform(at_.lit, lit ? 1 : 0);
    if (lit) useLights(item.centre, item.radius);
    setUniform(at_.skinned, item.joints.empty() ? 0 : 1);
    if (!item.joints.empty()) {
        glUniformMatrix4fv(at_.joints, static_cast<GLsizei>(item.joints.size()), GL_FALSE,
                           glm::value_ptr(item.joints[0]));
    }
    setUniform(at_.hasNormalMap, material.normalMap.empty() ? 0 : 1);
    if (!material.normalMap.empty()) {
        // A normal map holds directions, not colours: read as stored.
        glActiveTexture(GL_TEXTURE0 + kNormalMapUnit);
        glBindTexture(GL_TEXTURE_2D, textures_.get(material.normalMap, TextureEncoding::AsStored));
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, textures_.get(material.texture, TextureEncoding::Srgb));
    if (material.doubleSided) glDisable(GL_CULL_FACE);
    item.mesh->bind();
    item.mesh->draw();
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
        if (distance - radius >= light.color.w) continue;
        if (light.position.w > 0.5f && outsideCone(vec3(light.position), light.direction, position, radius)) continue;
        nearest_.emplace_back(distance, &light);
    }
    const size_t count = std::min<size_t>(nearest_.size(), kMostLights);
    if (nearest_.size() > count) {
        std::partial_sort(nearest_.begin(), nearest_.begin() + count, nearest_.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // The shader takes the lights with shadows first.
    vec4 positions[kMostLights], directions[kMostLights], colors[kMostLights], shadows[kMostLights];
    size_t placed = 0;
    int shadowed = 0;
    for (const bool withShadow : {true, false}) {
        for (size_t i = 0; i < count; ++i) {
            const LightData& light = *nearest_[i].second;
            if ((light.shadow.x > 0.0f) != withShadow) continue;
            positions[placed] = light.position;
            directions[placed] = light.direction;
            colors[placed] = light.color;
            shadows[placed] = light.shadow;
            ++placed;
            shadowed += withShadow;
        }
    }
    setUniform(at_.shadowedLightCount, shadowed);
    const auto n = static_cast<GLsizei>(count);
    setUniform(at_.lightCount, static_cast<int>(n));
    if (n == 0) return;
    glUniform4fv(at_.lightPosition, n, glm::value_ptr(positions[0]));
    glUniform4fv(at_.lightDirection, n, glm::value_ptr(directions[0]));
    glUniform4fv(at_.lightColor, n, glm::value_ptr(colors[0]));
    glUniform4fv(at_.lightShadow, n, glm::value_ptr(shadows[0]));
}

}  // namespace lurk
