// Rendering: one frame of N lit boxes at 1280 x 720 drawn by GlRenderer, against the same GL
// calls issued directly (one program, the boxes' matrices computed ahead, one draw a box) on the
// same headless context. The renderer's overhead is the ratio of the two. glFinish ends each
// frame, so the figures hold the drawing itself (llvmpipe draws on the CPU) and not just its
// queueing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "bench_engine.h"
#include "bench_gl.h"
#include "engine/render/gl_mesh.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/primitive_mesh_data.h"
#include "engine/render/shader_sources.h"
#include "platform/light.h"

namespace lurk {
namespace {

// Box i of n: a grid of small boxes in front of the camera, each turned its own way.
vec3 boxPosition(int i, int n) {
    // The smallest square grid that holds n boxes: 100 gives 10 a side, and 1000 gives 32, as the
    // root of 1000 is about 31.6.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    // The remainder picks the column and the whole-number quotient the row. Box 37 of 100 is in
    // column 7, row 3, so it sits at x = -12 + 24 * 0.7 = 4.8, y = -7 + 14 * 0.3 = -2.8 and z = 20
    // + 2 = 22.
    return {-12.0f + 24.0f * static_cast<float>(i % side) / side, -7.0f + 14.0f * static_cast<float>(i / side) / side,
            20.0f + static_cast<float>(i % 7)};
}
vec3 boxTurn(int i) { return vec3(17.0f * i, 31.0f * i, 0.0f); }

// The share of the picture the boxes cover: what differs from the dark background.
double drawnShare(const std::vector<uint8_t>& pixels) {
    size_t drawn = 0;
    // Only the red byte of each four-byte pixel is tested. A background of 0.1 is stored as about
    // 26 of 255, below the 40; changing either colour means checking this number again.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) drawn += pixels[i] > 40;
    return static_cast<double>(drawn) / (static_cast<double>(pixels.size()) / 4);
}

void report(benchmark::State& state, int boxes, const std::vector<uint8_t>& pixels) {
    const double share = drawnShare(pixels);
    // At 1280 x 720 one hundredth is 9,216 pixels. Both benchmarks pass through this check, so a
    // frame left empty ends as an error and not as a very fast result.
    if (share < 0.01) state.SkipWithError("the boxes were not drawn");
    state.counters["boxes"] = boxes;
    state.counters["drawn share"] = share;
}

// The lamp's place and range, the box colour, the scale and the background are written out again
// as plain numbers in BM_FrameOfBoxesDirectGl. Change them in both, or the two benchmarks draw
// different pictures.
struct BoxScene {
    explicit BoxScene(int n) : engine(benchEngineOptions()) {
        Scene& scene = engine.scene();
        SceneObject& view = scene.createObject("View");
        view.addComponent<Camera>().backgroundColor = vec4(0.1f, 0.1f, 0.1f, 1.0f);
        SceneObject& lamp = scene.createObject("Lamp");
        lamp.transform().setPosition(vec3(0.0f, 2.0f, 15.0f));
        lamp.addComponent<Light>().range = 30.0f;
        for (int i = 0; i < n; ++i) {
            SceneObject& box = scene.createObject("Box" + std::to_string(i));
            box.transform().setPosition(boxPosition(i, n));
            box.transform().setLocalEulerAngles(boxTurn(i));
            box.transform().setLocalScale(vec3(0.5f));
            box.addComponent<MeshRenderer>().material.color = vec4(0.8f, 0.3f, 0.2f, 1.0f);
        }
        // The timed loop never steps the engine again, so every measured frame draws the same
        // unmoving scene.
        engine.step(0.02);
    }
    Engine engine;
};

void BM_FrameOfBoxesThroughRenderer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    HeadlessGlContext& gl = benchGlContext();
    BoxScene scene(n);
    GlRenderer renderer(scene.engine);
    for (auto _ : state) {
        renderer.drawFrame(gl.width(), gl.height());
        glFinish();
    }
    // Reading the pixels back comes after the loop, so its cost is not in the figures.
    report(state, n, renderer.readPixels(gl.width(), gl.height()));
}
BENCHMARK(BM_FrameOfBoxesThroughRenderer)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_FrameOfBoxesDirectGl(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    HeadlessGlContext& gl = benchGlContext();
    const ShaderSources sources = meshShaderSources(MeshShaderVariant{});
    GlProgram program("lit", {sources.vertex.c_str()}, {sources.fragment.c_str()});
    GlMesh box(primitiveMeshData(PrimitiveMesh::Box));
    GLuint white = 0;
    const uint8_t texel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // The default minifying filter works through mipmap levels; this one reads just the single
    // level uploaded above.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    std::vector<mat4> models;
    for (int i = 0; i < n; ++i) {
        // Read from the right: the box is scaled, then turned, then moved. With the move applied
        // earlier, the scale and turn would shift its place in the grid too.
        models.push_back(glm::translate(mat4(1.0f), boxPosition(i, n)) * glm::mat4_cast(eulerToQuat(boxTurn(i))) *
                         glm::scale(mat4(1.0f), vec3(0.5f)));
    }
    // The eye is at the origin looking along +z. At z = 20, the nearest row of centres, 60 degrees
    // shows about 11.5 units up and down, enough for the grid's 7.
    const mat4 viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), kBenchAspect, 0.05f, 200.0f) *
                                glm::lookAtLH(vec3(0.0f), vec3(0, 0, 1), vec3(0, 1, 0));
    const vec4 lightPosition(0.0f, 2.0f, 15.0f, 0.0f), lightDirection(0, 0, 1, std::cos(glm::radians(15.0f))),
        lightColor(1.0f, 1.0f, 1.0f, 30.0f);
    const GLint model = program.uniform("uModel"), normalMatrix = program.uniform("uNormalMatrix"),
                color = program.uniform("uColor"), emission = program.uniform("uEmission"),
                lightPositions = program.uniform("uLightPosition"), lightDirections = program.uniform("uLightDirection"),
                lightColors = program.uniform("uLightColor"), lightShadows = program.uniform("uLightShadow");
    // One light, and the program's other slots filled with black ones as the renderer fills them.
    vec4 positions[kMostLights]{}, directions[kMostLights], colors[kMostLights], noShadows[kMostLights]{};
    // The two arrays without braces hold no set values until these fills, which must come before
    // slot 0 is written or they would overwrite the real light.
    std::fill(std::begin(directions), std::end(directions), vec4(0.0f, 0.0f, 1.0f, 1.0f));
    std::fill(std::begin(colors), std::end(colors), vec4(0.0f, 0.0f, 0.0f, 1e-3f));
    positions[0] = lightPosition;
    directions[0] = lightDirection;
    colors[0] = lightColor;

    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer());
        glViewport(0, 0, kBenchWidth, kBenchHeight);
        // glClear obeys the depth mask: with depth writes off, the last frame's depths would stay
        // and could hide this frame's boxes.
        glDepthMask(GL_TRUE);
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Uniforms are set on the program in use, so this comes before the first setUniform.
        program.use();
        setUniform(program.uniform("uViewProjection"), viewProjection);
        setUniform(program.uniform("uCameraPosition"), vec3(0.0f));
        setUniform(program.uniform("uAmbient"), vec3(0.2f));
        setUniform(program.uniform("uFog"), 0);
        setUniform(program.uniform("uTexture"), 0);
        // Its own unit: a unit holds one kind of texture for a draw.
        setUniform(program.uniform("uShadowMaps"), kShadowTextureUnit);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        for (const mat4& m : models) {
            setUniform(model, m);
            // The inverse transpose keeps normals at right angles to their faces under any scale
            // that can be inverted. For a turn R scaled by 0.5 it gives 2R, so normals come out
            // twice as long. It is worked out for each box in each frame, inside the measured
            // time.
            setUniform(normalMatrix, glm::transpose(glm::inverse(glm::mat3(m))));
            setUniform(color, vec4(0.8f, 0.3f, 0.2f, 1.0f));
            setUniform(emission, vec3(0.0f));
            // The vec4s lie one after another, so a pointer to the first float reaches all
            // kMostLights of them. The four arrays are sent again for every box, though they never
            // change.
            glUniform4fv(lightPositions, kMostLights, glm::value_ptr(positions[0]));
            glUniform4fv(lightDirections, kMostLights, glm::value_ptr(directions[0]));
            glUniform4fv(lightColors, kMostLights, glm::value_ptr(colors[0]));
            glUniform4fv(lightShadows, kMostLights, glm::value_ptr(noShadows[0]));
            glBindTexture(GL_TEXTURE_2D, white);
            box.bind();
            box.draw();
        }
        glFinish();
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(kBenchWidth) * kBenchHeight * 4);
    // Reads from the framebuffer the loop last bound, so nothing may bind another one in between.
    glReadPixels(0, 0, kBenchWidth, kBenchHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glDeleteTextures(1, &white);
    report(state, n, pixels);
}
// The box counts must match those of the renderer's benchmark, since the two are compared count by
// count.
BENCHMARK(BM_FrameOfBoxesDirectGl)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lurk
