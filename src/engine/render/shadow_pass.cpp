/*
 * Turns the scene's lights into layers of one depth array texture and remembers what each layer
 * shows, so unchanged ones are kept. Per frame, update ranks the lights, gives those that fit
 * consecutive layers with their matrices, gathers the casters, then redraws the layers whose hash
 * differs. use and shadowOf only read what update left behind, so they belong after it in a frame.
 * The item pointers gathered on the way point into the caller's list and are meant for that one
 * update.
 */
#include "engine/render/shadow_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/frustum.h"
#include "platform/light.h"
#include "platform/scene.h"

namespace lurk {

namespace {

constexpr float kNear = 0.05f;  // metres before a spot or point light where its picture starts
// The tangent of half the angle sizes the picture and runs off to infinity at 180 degrees; at 170
// it is still about 11.4.
constexpr float kMostSpotDegrees = 170.0f;
// A directional light's picture reaches this far behind the part of the scene it shadows, for
// the casters between it and the light.
constexpr float kCastersBehind = 50.0f;

// Each face of a point light's cube: where it looks and its up, in the order the lookup picks them.
const std::pair<vec3, vec3> kCubeFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, -1}},
    {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
};

// FNV-1a over plain bytes: what a picture was drawn from, to tell when it must be drawn again.
class Hash {
public:
    // Takes the raw bytes, so T must be a plain value without padding; a pointer counts by its
    // address. The order of the calls matters to the result.
    template <class T>
    void add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i) value_ = (value_ ^ bytes[i]) * 1099511628211ull;
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 14695981039346656037ull;
};

int viewsOf(const Light& light) { return light.type == LightType::Point ? 6 : 1; }

// A view matrix needs an up that is not parallel to its direction. Within about 8 degrees of
// vertical (cosine 0.99) kUp is too close, so kForward stands in; direction must have unit length.
vec3 anyUpFor(const vec3& direction) { return std::abs(direction.y) > 0.99f ? kForward : kUp; }

}  // namespace

GlProgram ShadowPass::DepthProgram::build(bool skinned) {
    const ShaderSources sources = shadowDepthShaderSources(skinned);
    return GlProgram(skinned ? "skinned shadow depth" : "shadow depth", {sources.vertex.c_str()}, {sources.fragment.c_str()});
}

// gl is declared before the locations and so is built first; the uniform lookups need the finished
// program.
ShadowPass::DepthProgram::DepthProgram(bool skinned)
    : gl(build(skinned)),
      model(gl.uniform("uModel")),
      viewProjection(gl.uniform("uViewProjection")),
      joints(gl.uniform("uJoints")) {}

// The order counts: drawView takes the second program to be the skinned one.
ShadowPass::ShadowPass() : depth_{DepthProgram(false), DepthProgram(true)} {
    glGenTextures(1, &texture_);
    glGenFramebuffers(1, &framebuffer_);
    allocate(1, 1);  // the lookup's sampler always has a depth texture to refer to
}

ShadowPass::~ShadowPass() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

// New storage loses the content of all layers, so drawn_ is zeroed with it; otherwise drawView
// would keep layers that hold nothing.
void ShadowPass::allocate(int views, int resolution) {
    resolution_ = resolution;
    layers_ = views;
    drawn_.fill(0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, resolution, resolution, views, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparison blends the four nearest texels' answers.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling gives the result of a comparison instead of a depth: 1 where the reference is no
    // farther than the stored depth, which means lit.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

void ShadowPass::update(const std::vector<DrawItem>& items, const std::vector<Light*>& lights, const Camera* viewer,
                        float aspect, const ShadowSettings& settings, bool enabled, RenderStats& stats) {
    // Cleared before the early return, so that with shadows off shadowOf answers 0 for any light
    // and use uploads no matrices.
    shadowed_.clear();
    views_ = 0;
    if (!viewer || !enabled || !settings.enabled) return;
    choose(lights, *viewer, aspect);
    for (const Candidate& candidate : candidates_) {
        vec4 shadow;
        // A light that does not fit is passed over, not the end of the loop. After a spot and a
        // point light (7 views) another point light would need 13 of the 12, yet a spot behind it
        // still gets layer 7.
        if (addViews(*candidate.light, views_, *viewer, aspect, settings, shadow)) {
            shadowed_.push_back({candidate.light, shadow});
            views_ += viewsOf(*candidate.light);
        }
    }
    if (shadowed_.empty()) return;
    stats.shadowedLights = static_cast<int>(shadowed_.size());
    // The layer count only grows: going from 7 views to 3 keeps 7 layers, and a change of
    // resolution keeps the count too. This avoids reallocating, and redrawing everything, as
    // lights come and go.
    if (views_ > layers_ || settings.resolution != resolution_) allocate(std::max(views_, layers_), settings.resolution);

    casters_.clear();
    for (const DrawItem& item : items) {
        if (item.castsShadow && viewer->seesLayer(item.renderer->object().layer())) casters_.push_back(&item);
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The framebuffer has no colour attachment and would be incomplete in OpenGL 3.3 with a colour
    // buffer selected. The setting belongs to the bound framebuffer, so it follows the bind.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glViewport(0, 0, resolution_, resolution_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Depth writes must be on for the clear in drawView as well, since glClear obeys this mask.
    glDepthMask(GL_TRUE);
    // Both sides cast, so a single quad blocks light too; the slope-scaled offset keeps a
    // surface's own depth just behind it.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (int view = 0; view < views_; ++view) drawView(view, stats);
    // The offset is switched off and the framebuffer restored, but viewport, culling, blending and
    // depth state stay as set above; whoever draws next sets its own.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void ShadowPass::choose(const std::vector<Light*>& lights, const Camera& viewer, float aspect) {
    candidates_.clear();
    const Frustum seen(viewer.projectionMatrix(aspect) * viewer.viewMatrix());
    const vec3 eye = viewer.transform().position();
    for (const Light* light : lights) {
        // Dropping lights without intensity also keeps the division below from meeting zero.
        if (!light->shadows || light->intensity <= 0.0f) continue;
        if (light->type == LightType::Directional) {
            // Distances divided by a positive intensity are never negative, so -1 puts directional
            // lights first.
            candidates_.push_back({-1.0f, light});
            continue;
        }
        const vec3 position = light->transform().position();
        if (!seen.mayContain(position, light->range)) continue;  // it lights nothing in view
        // A light 10 metres away with intensity 2 scores 5, level with one of intensity 1 at 5
        // metres.
        candidates_.push_back({glm::distance(eye, position) / light->intensity, light});
    }
    // Stable, so that equal scores keep the order of the light list and lights do not swap layers,
    // which would force redraws.
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.nearness < b.nearness; });
}

// Fills matrices_ from first on and packs shadow as first layer plus one (leaving 0 to mean no
// shadow), bias, the width of a texel in the world (at distance 1 for spot and point lights), and
// a texel's width in texture coordinates. On false neither is touched.
bool ShadowPass::addViews(const Light& light, int first, const Camera& viewer, float aspect,
                          const ShadowSettings& settings, vec4& shadow) {
    const int count = viewsOf(light);
    if (first + count > kMostShadowViews) return false;
    const float resolution = static_cast<float>(settings.resolution);
    const float bias = std::clamp(light.shadowBias, 0.0f, 1.0f);
    const Transform& t = light.transform();
    // At least 0.1, so the far plane stays beyond the near one even for a range of zero.
    const float range = std::max(light.range, 2.0f * kNear);
    switch (light.type) {
        case LightType::Point: {
            // Six square pictures of 90 degrees meet edge to edge and cover all directions.
            const mat4 projection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, kNear, range);
            for (int face = 0; face < 6; ++face) {
                const auto& [direction, up] = kCubeFaces[face];
                matrices_[first + face] = projection * glm::lookAtLH(t.position(), t.position() + direction, up);
            }
            shadow = vec4(first + 1, bias, 2.0f / resolution, 1.0f / resolution);
            break;
        }
        case LightType::Spot: {
            // A square picture just wider than the cone holds all it lights.
            const float fov = glm::radians(std::min(std::clamp(light.spotAngle, 1.0f, 179.0f) + 2.0f, kMostSpotDegrees));
            const vec3 direction = t.forward();
            matrices_[first] = glm::perspectiveLH_NO(fov, 1.0f, kNear, range) *
                               glm::lookAtLH(t.position(), t.position() + direction, anyUpFor(direction));
            shadow = vec4(first + 1, bias, 2.0f * std::tan(fov * 0.5f) / resolution, 1.0f / resolution);
            break;
        }
        case LightType::Directional: {
            // A square round the sphere that holds the camera's view out to the shadow distance,
            // moved only by whole texels, so that shadow edges stand still as the camera turns.
            const float reach = std::min(settings.distance, viewer.farClip);
            const float tanY = std::tan(glm::radians(viewer.fieldOfView) * 0.5f);
            const float tanX = tanY * aspect;
            // The sphere's centre lies halfway along the reach, so the far corners are the
            // farthest points. With reach 40, a 90 degree view and aspect 1, the radius is 40 *
            // sqrt(0.25 + 1 + 1) = 60.
            const float radius = reach * std::sqrt(0.25f + tanX * tanX + tanY * tanY);
            const Transform& eye = viewer.transform();
            const vec3 centre = eye.position() + eye.forward() * (reach * 0.5f);
            const vec3 direction = t.forward();
            // Turns about the world's origin, not the camera, so the texel grid stays fixed while
            // the camera moves.
            const mat4 turn = glm::lookAtLH(vec3(0.0f), direction, anyUpFor(direction));
            vec3 at = vec3(turn * vec4(centre, 1.0f));
            const float texel = 2.0f * radius / resolution;
            // With radius 60 and 1200 texels a texel is 0.1 wide, and 3.27 becomes 3.2. Depth is
            // not rounded, as it shifts no texel sideways.
            at.x = std::floor(at.x / texel) * texel;
            at.y = std::floor(at.y / texel) * texel;
            matrices_[first] = glm::orthoLH_NO(at.x - radius, at.x + radius, at.y - radius, at.y + radius,
                                               at.z - radius - kCastersBehind, at.z + radius) * turn;
            shadow = vec4(first + 1, bias, texel, 1.0f / resolution);
            break;
        }
    }
    return true;
}

void ShadowPass::drawView(int view, RenderStats& stats) {
    const Frustum frustum(matrices_[view]);
    Hash hash;
    hash.add(matrices_[view]);
    hash.add(resolution_);
    inView_.clear();
    for (const DrawItem* item : casters_) {
        // Casters outside the view stay out of the hash too, so their movement causes no redraw.
        if (!frustum.mayContain(item->centre, item->radius)) continue;
        inView_.push_back(item);
        hash.add(item->mesh);
        hash.add(item->model);
        // A skinned mesh moves by its pose, not its placement.
        for (const mat4& joint : item->joints) hash.add(joint);
    }
    if (hash.value() == drawn_[view]) {
        ++stats.shadowViewsKept;
        return;
    }
    drawn_[view] = hash.value();
    ++stats.shadowViewsDrawn;
    // Relies on update having bound framebuffer_; the clear then empties this layer alone.
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, texture_, 0, view);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const DepthProgram& program : depth_) {
        const bool skinned = &program == &depth_[1];
        program.gl.use();
        setUniform(program.viewProjection, matrices_[view]);
        for (const DrawItem* item : inView_) {
            // Skips items with joints in the plain pass and those without in the skinned pass, so
            // each is drawn once, and joints[0] below exists.
            if (item->joints.empty() == skinned) continue;
            setUniform(program.model, item->model);
            if (skinned) {
                glUniformMatrix4fv(program.joints, static_cast<GLsizei>(item->joints.size()), GL_FALSE,
                                   glm::value_ptr(item->joints[0]));
            }
            item->mesh->bind();
            item->mesh->draw();
        }
    }
    stats.shadowCasterDraws += static_cast<int>(inView_.size());
}

void ShadowPass::use(GLint maps, GLint matrices) const {
    glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    // Back to unit 0, so that later texture binds do not replace the shadow maps.
    glActiveTexture(GL_TEXTURE0);
    setUniform(maps, kShadowTextureUnit);
    if (views_ > 0) glUniformMatrix4fv(matrices, views_, GL_FALSE, glm::value_ptr(matrices_[0]));
}

// Matches by address, so it must be given the same Light object that update saw.
vec4 ShadowPass::shadowOf(const Light& light) const {
    for (const Shadowed& s : shadowed_) {
        if (s.light == &light) return s.shadow;
    }
    return vec4(0.0f);
}

}  // namespace lurk
