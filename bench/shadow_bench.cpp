// The House's frames at 1280 x 720 on the headless context (Mesa llvmpipe), with the lights'
// shadows and without, at two views: where the game starts, and down the hall with the enemy
// ahead. Each frame turns the player by a hair, so the torch's depth picture is drawn anew
// every frame, as while he looks round. Then the shadow pass alone (the torch's depth picture),
// against the same depth draws issued directly. glFinish ends each frame: llvmpipe draws on
// worker threads, and the figures hold the drawing, not just its queueing; the CPU time is the
// whole process's, those threads' included: the work a frame takes, whatever else the machine
// is doing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "bench_engine.h"
#include "bench_gl.h"
#include "engine/render/frustum.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/shader_sources.h"
#include "engine/render/shadow_pass.h"
#include "platform/light.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "register_game.h"

namespace lurk {
namespace {

struct View {
    vec3 player;
    float yaw;
    bool enemyShown;
    vec3 enemy;  // where the enemy stands then, facing the player
};
const View kViews[] = {
    {{0.0f, 0.92f, 1.5f}, 0.0f, false, {}},                   // the start: down the hall to the exit door
    {{0.0f, 0.92f, 8.0f}, 0.0f, true, {0.0f, 0.0f, 13.0f}},  // in the hall, the enemy 5 m ahead
};

// The House after a second of play, the player and the enemy placed for the view.
struct House {
    explicit House(const View& view) : engine(options()) {
        registerGameTypes(engine.registry());
        engine.loadScene("House");
        engine.run(50, 0.02);
        SceneObject& player = *engine.scene().find("Player");
        player.transform().setPosition(view.player);
        player.transform().setLocalEulerAngles(vec3(0.0f, view.yaw, 0.0f));
        // The enemy waits switched off until the level sends it.
        for (SceneObject* root : engine.scene().roots()) {
            if (!view.enemyShown || root->name() != "Enemy") continue;
            root->setActive(true);
            root->transform().setPosition(view.enemy);
            root->transform().setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
        }
    }
    static EngineOptions options() {
        EngineOptions o = benchEngineOptions();
        o.contentRoot = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
        o.readSceneIndex = true;
        return o;
    }
    // A hair's turn each frame, back and forth.
    void turn(int frame, const View& view) {
        engine.scene().find("Player")->transform().setLocalEulerAngles(vec3(0.0f, view.yaw + (frame % 2) * 0.01f, 0.0f));
    }
    Engine engine;
};

void BM_HouseFrame(benchmark::State& state) {
    const View& view = kViews[state.range(0)];
    const bool shadows = state.range(1) != 0;
    HeadlessGlContext& gl = benchGlContext();
    House house(view);
    GlRenderer renderer(house.engine);
    renderer.setShadowsEnabled(shadows);
    int frame = 0;
    for (auto _ : state) {
        house.turn(++frame, view);
        renderer.drawFrame(gl.width(), gl.height());
        glFinish();
    }
    const RenderStats& stats = renderer.stats();
    if (stats.itemsDrawn == 0) state.SkipWithError("nothing was drawn");
    if (shadows && stats.shadowViewsDrawn == 0) state.SkipWithError("no depth picture was drawn");
    state.counters["items drawn"] = stats.itemsDrawn;
    state.counters["items culled"] = stats.itemsCulled;
    state.counters["shadowed lights"] = stats.shadowedLights;
    state.counters["views drawn"] = stats.shadowViewsDrawn;
    state.counters["views kept"] = stats.shadowViewsKept;
    state.counters["caster draws"] = stats.shadowCasterDraws;
}
BENCHMARK(BM_HouseFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"view", "shadows"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The House at the start view and its meshes as the renderer's passes take them.
struct HouseItems {
    HouseItems() : house(kViews[0]), textures(house.engine.assets().root() / "textures", house.engine.log()),
                   meshes(textures, house.engine.log()) {}
    HeadlessGlContext& gl = benchGlContext();  // before the textures and meshes that need it
    House house;
    Graphics& graphics = house.engine.graphics();
    GlTextures textures;
    MeshPass meshes;
};

// The torch's depth picture at the start view, drawn anew each time.
void BM_TorchShadowPass(benchmark::State& state) {
    HouseItems h;
    House& house = h.house;
    Graphics& graphics = h.graphics;
    MeshPass& meshes = h.meshes;
    ShadowPass shadows;
    RenderStats stats;
    int frame = 0;
    for (auto _ : state) {
        house.turn(++frame, kViews[0]);
        stats = {};
        meshes.collect(graphics.meshRenderers());
        shadows.update(meshes.items(), graphics.lights(), graphics.mainCamera(), kBenchAspect, graphics.settings().shadows, true,
                       stats);
        glFinish();
    }
    if (stats.shadowViewsDrawn == 0) state.SkipWithError("no depth picture was drawn");
    state.counters["views drawn"] = stats.shadowViewsDrawn;
    state.counters["caster draws"] = stats.shadowCasterDraws;
}
BENCHMARK(BM_TorchShadowPass)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The same: the torch's view and its casters worked out ahead, one depth program, one draw each.
void BM_TorchDepthPictureDirectGl(benchmark::State& state) {
    HouseItems h;
    Graphics& graphics = h.graphics;
    MeshPass& meshes = h.meshes;
    meshes.collect(graphics.meshRenderers());
    const Light* torch = nullptr;
    for (const Light* light : graphics.lights()) {
        if (light->shadows && light->type == LightType::Spot) torch = light;
    }
    if (!torch) {
        state.SkipWithError("the House has no shadowed spot light");
        return;
    }
    const Transform& t = torch->transform();
    const int resolution = graphics.settings().shadows.resolution;
    const mat4 view = glm::perspectiveLH_NO(glm::radians(torch->spotAngle + 2.0f), 1.0f, 0.05f, torch->range) *
                      glm::lookAtLH(t.position(), t.position() + t.forward(), kUp);
    const Frustum frustum(view);
    std::vector<const DrawItem*> casters;
    for (const DrawItem& item : meshes.items()) {
        if (item.castsShadow && frustum.mayContain(item.centre, item.radius)) casters.push_back(&item);
    }
    const ShaderSources sources = shadowDepthShaderSources(false);
    GlProgram program("depth", sources.vertex.c_str(), sources.fragment.c_str());
    const GLint modelAt = program.uniform("uModel"), viewAt = program.uniform("uViewProjection");
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 1, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, texture, 0, 0);
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, resolution, resolution);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
        program.use();
        setUniform(viewAt, view);
        for (const DrawItem* item : casters) {
            setUniform(modelAt, item->model);
            item->mesh->bind();
            item->mesh->draw();
        }
        glFinish();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, benchGlContext().framebuffer());
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    state.counters["caster draws"] = static_cast<double>(casters.size());
}
BENCHMARK(BM_TorchDepthPictureDirectGl)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lurk
