/*
 * Gathers the frame's mesh renderers into draw items, then draws them for each camera. collect
 * runs first and fixes each item's matrix, bounds and joints; draw culls and sorts those items,
 * packs the lights and hands the items one by one to drawItem. That picks the lights reaching the
 * item, then the shader variant, then sets uniforms and textures. Uniforms that are the same for a
 * whole view are set once per program, tracked by a serial number that grows with each draw. The
 * working lists are members, cleared and refilled rather than made anew.
 */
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

// Real distances are never negative, so -1 comes before them all.
constexpr float kDirectional = -1.0f;  // a directional light sorts nearest of all
constexpr GLint kNormalMapUnit = 1;

// Whether a sphere lies wholly outside a spot light's cone (the shader's light is nothing there):
// farther from the cone's side than its radius, or behind the light.
// `direction` is the light's as the shader takes it: where it shines, the cosine of half its angle.
bool outsideCone(const vec3& apex, const vec4& direction, const vec3& centre, float radius) {
    const vec3 offset = centre - apex;
    const float along = glm::dot(offset, vec3(direction));
    // By Pythagoras: the distance from the light's axis. Rounding can bring the difference just
    // below zero, hence the max.
    const float across = std::sqrt(std::max(glm::dot(offset, offset) - along * along, 0.0f));
    const float cosHalf = direction.w, sinHalf = std::sqrt(std::max(1.0f - cosHalf * cosHalf, 0.0f));
    // The left side is the signed distance from the cone's side. With a half angle of 30 degrees
    // and a centre 4 across and 2 along, it is 4 * 0.866 - 2 * 0.5 = 2.46, so a sphere of radius 1
    // is outside.
    return across * cosHalf - along * sinHalf > radius || along < -radius;
}

}  // namespace

MeshPass::MeshPass(GlTextures& textures, Log& log) : textures_(textures), log_(log) {
    // The index is the PrimitiveMesh value, which meshOf relies on to find the mesh again.
    for (size_t i = 0; i < meshes_.size(); ++i) {
        meshes_[i] = std::make_unique<GlMesh>(primitiveMeshData(static_cast<PrimitiveMesh>(i)));
    }
}

void MeshPass::collect(const std::vector<MeshRenderer*>& renderers) {
    items_.clear();
    joints_.clear();
    poses_.clear();
    for (const MeshRenderer* renderer : renderers) {
        const Material& material = renderer->material;
        // See-through and unlit meshes cast no shadow, even when the renderer asks for one.
        const bool castsShadow = renderer->castShadows && material.color.a >= 1.0f && material.shader != "unlit";
        const BoundingSphere bounds = worldBounds(*renderer);
        pose_.clear();
        if (renderer->modelPart.skin) skinMatrices(*renderer, pose_);
        const bool skinned = !pose_.empty();
        poses_.emplace_back(joints_.size(), pose_.size());
        joints_.insert(joints_.end(), pose_.begin(), pose_.end());
        // A skinned item gets an identity model matrix, because its joint matrices alone place the
        // vertices.
        items_.push_back({renderer, &meshOf(*renderer), skinned ? mat4(1.0f) : renderer->transform().localToWorldMatrix(),
                          bounds.centre, bounds.radius, castsShadow, {}});
    }
    // Growing joints_ can move its storage and leave earlier spans dangling, so they are made in a
    // second pass.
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
        // An item on a layer the camera does not see is skipped without counting as culled.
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
    // Blending mixes with what is already in the picture, so the farthest must be there first. The
    // order goes by the centres of the bounds.
    std::sort(blended_.begin(), blended_.end(), [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });

    lights_.clear();
    for (const Light* light : lights) {
        const Transform& t = light->transform();
        // The kind travels in position.w as 0, 1 or 2; chooseLights tells them apart by comparing
        // with 0.5 and 1.5.
        const float kind = light->type == LightType::Point ? 0.0f : light->type == LightType::Spot ? 1.0f : 2.0f;
        // spotAngle is the full angle: 60 gives a half angle of 30 degrees and a cosine of 0.866.
        // The clamp keeps the half angle between 0.5 and 89.5 degrees.
        const float halfAngle = glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f);
        lights_.push_back({vec4(t.position(), kind), vec4(t.forward(), std::cos(halfAngle)),
                           vec4(linearFromSrgb(light->color) * light->intensity, std::max(light->range, 1e-3f)),
                           shadows.shadowOf(*light)});
    }

    // The new serial makes use set the view's uniforms again on each program. The two pointers are
    // to the caller's objects and are read during this draw.
    view_ = {viewProjection, eye, &settings, &shadows, view_.serial + 1};
    // Other passes may have bound their own program since the last draw, so the first item must
    // bind again.
    current_ = nullptr;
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
        // Blended meshes are still tested against the opaque depth but write none, so one does not
        // hide another.
        glDepthMask(GL_FALSE);
        for (const Sorted& s : blended_) drawItem(*s.item);
        // Writing depth must be switched on again, since the mask also governs clearing the depth
        // buffer.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    stats.itemsDrawn += static_cast<int>(opaque_.size() + blended_.size());
}

void MeshPass::drawItem(const DrawItem& item) {
    const glm::mat3 linear(item.model);
    const float determinant = glm::determinant(linear);
    // Such a matrix has no usable inverse, which the normal matrix below needs.
    if (std::abs(determinant) < 1e-12f) return;  // scaled flat to nothing: nothing to see
    const Material& material = item.renderer->material;
    MeshShaderVariant variant;
    if (material.shader == "unlit") {
        variant.lit = false;
    } else if (material.shader != "lit" && reported_.insert(material.shader).second) {
        log_.write("mesh shader \"" + material.shader + "\" does not exist (\"lit\" or \"unlit\"); drawn lit");
    }
    variant.skinned = !item.joints.empty();
    if (variant.lit) {
        variant.normalMap = !material.normalMap.empty();
        // Must come before use: the number of shadowed lights chosen here is part of the variant.
        chooseLights(item.centre, item.radius);
        variant.shadowedLights = shadowedChosen_;
    }
    // Binds the program, so it has to precede the setUniform calls, which act on the bound one.
    const MeshPrograms::Uniforms& at = use(variant).at;
    // A mirroring scale turns the winding inside out.
    glFrontFace(determinant < 0.0f ? GL_CCW : GL_CW);
    setUniform(at.model, item.model);
    // The inverse transpose keeps normals at right angles to a surface under uneven scaling, where
    // the model matrix itself would tilt them.
    setUniform(at.normalMatrix, glm::transpose(glm::inverse(linear)));
    setUniform(at.handedness, determinant < 0.0f ? -1.0f : 1.0f);
    setUniform(at.color, linearFromSrgb(material.color));
    setUniform(at.emission, linearFromSrgb(material.emission));
    setUniform(at.metallic, material.metallic);
    setUniform(at.roughness, material.roughness);
    setUniform(at.textureScale, material.textureScale);
    setUniform(at.textureMetres, material.textureMetres);
    if (variant.lit) uploadLights(at);
    if (variant.skinned) {
        glUniformMatrix4fv(at.joints, static_cast<GLsizei>(item.joints.size()), GL_FALSE, glm::value_ptr(item.joints[0]));
    }
    if (variant.normalMap) {
        // A normal map holds directions, not colours: read as stored.
        glActiveTexture(GL_TEXTURE0 + kNormalMapUnit);
        glBindTexture(GL_TEXTURE_2D, textures_.get(material.normalMap, TextureEncoding::AsStored));
        // Back to unit 0, where the colour texture is bound next and the program's texture uniform
        // points.
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, textures_.get(material.texture, TextureEncoding::Srgb));
    if (material.doubleSided) glDisable(GL_CULL_FACE);
    item.mesh->bind();
    item.mesh->draw();
    // Culling is on for the whole view, so the next item expects it back.
    if (material.doubleSided) glEnable(GL_CULL_FACE);
}

// Avoids two kinds of repeated work: rebinding the program already in use, and resending the
// view's uniforms, which a program keeps while others are bound.
MeshPrograms::Program& MeshPass::use(const MeshShaderVariant& variant) {
    MeshPrograms::Program& program = programs_.get(variant);
    if (&program != current_) {
        program.gl.use();
        current_ = &program;
    }
    if (program.viewSetUp != view_.serial) {
        const MeshPrograms::Uniforms& at = program.at;
        const RenderSettings& settings = *view_.settings;
        setUniform(at.viewProjection, view_.viewProjection);
        setUniform(at.cameraPosition, view_.eye);
        setUniform(at.ambient, linearFromSrgb(settings.ambientLight));
        setUniform(at.fog, settings.fog.enabled ? 1 : 0);
        setUniform(at.fogColor, linearFromSrgb(settings.fog.color));
        setUniform(at.fogDensity, settings.fog.density);
        setUniform(at.texture, 0);
        setUniform(at.normalMap, kNormalMapUnit);
        view_.shadows->use(at.shadowMaps, at.shadowMatrix);
        program.viewSetUp = view_.serial;
    }
    return program;
}

const GlMesh& MeshPass::meshOf(const MeshRenderer& renderer) {
    if (renderer.modelPart.surface) return modelMeshes_.get(*renderer.modelPart.surface);
    return *meshes_[static_cast<size_t>(renderer.mesh)];
}

// Fills chosen_ and shadowedChosen_ for one item. nearest_ holds pointers into lights_, which must
// not change until the item is done.
void MeshPass::chooseLights(const vec3& position, float radius) {
    nearest_.clear();
    for (const LightData& light : lights_) {
        if (light.position.w > 1.5f) {
            nearest_.emplace_back(kDirectional, &light);
            continue;
        }
        const float distance = glm::distance(vec3(light.position), position);
        // The light's range falls short of the sphere: at distance 10 with radius 2, a range of 8
        // just fails to reach and is skipped.
        if (distance - radius >= light.color.w) continue;
        if (light.position.w > 0.5f && outsideCone(vec3(light.position), light.direction, position, radius)) continue;
        nearest_.emplace_back(distance, &light);
    }
    const size_t count = std::min<size_t>(nearest_.size(), kMostLights);
    // Sorting is needed just when some lights must be dropped; otherwise all that reach the item
    // are taken.
    if (nearest_.size() > count) {
        std::partial_sort(nearest_.begin(), nearest_.begin() + count, nearest_.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // The shader takes the lights with shadows first.
    chosen_.clear();
    // Two passes over the same lights: the first takes those with a shadow, and the size of
    // chosen_ after it is the shadowed count.
    for (const bool withShadow : {true, false}) {
        for (size_t i = 0; i < count; ++i) {
            const LightData& light = *nearest_[i].second;
            if ((light.shadow.x > 0.0f) == withShadow) chosen_.push_back(light);
        }
        if (withShadow) shadowedChosen_ = static_cast<int>(chosen_.size());
    }
}

// Sends the full arrays each time, because a program keeps its uniforms and unused slots would
// otherwise still hold an earlier item's lights.
void MeshPass::uploadLights(const MeshPrograms::Uniforms& at) {
    // The shader's lights past those chosen: at the origin, black, reaching a millimetre.
    vec4 positions[kMostLights]{}, directions[kMostLights], colors[kMostLights], shadows[kMostLights]{};
    std::fill(std::begin(directions), std::end(directions), vec4(0.0f, 0.0f, 1.0f, 1.0f));
    std::fill(std::begin(colors), std::end(colors), vec4(0.0f, 0.0f, 0.0f, 1e-3f));
    for (size_t i = 0; i < chosen_.size(); ++i) {
        positions[i] = chosen_[i].position;
        directions[i] = chosen_[i].direction;
        colors[i] = chosen_[i].color;
        shadows[i] = chosen_[i].shadow;
    }
    const GLsizei n = kMostLights;
    glUniform4fv(at.lightPosition, n, glm::value_ptr(positions[0]));
    glUniform4fv(at.lightDirection, n, glm::value_ptr(directions[0]));
    glUniform4fv(at.lightColor, n, glm::value_ptr(colors[0]));
    glUniform4fv(at.lightShadow, n, glm::value_ptr(shadows[0]));
}

}  // namespace lurk
