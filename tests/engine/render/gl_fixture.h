#pragma once
// A small picture drawn through the real renderer on a headless OpenGL context. A machine that
// cannot make the context fails the test, saying why: a renderer test never passes by not running.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_renderer.h"
#include "engine/render/headless_gl_context.h"
#include "support/test_engine.h"

namespace lurk {

// An image effect drawing its source into its destination through its material, which a test
// sets once the scene is loaded. Registered as "TestEffect".
struct MaterialEffect : Component {
    Material material;
    void onRenderImage(RenderTexture& source, RenderTexture& destination) override {
        graphics().blit(source, destination, &material);
    }
};

class GlFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    explicit GlFixture(const std::filesystem::path& contentRoot = sourceDir() / "content") : game_(contentRoot) {}

    void SetUp() override {
        try {
            context_ = std::make_unique<HeadlessGlContext>(kSize, kSize);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        renderer_ = std::make_unique<GlRenderer>(game_.engine());
        game_.engine().registry().addPlain<MaterialEffect>("TestEffect");
    }

    // The camera "View" of camera() with `count` TestEffect components, and these other objects.
    std::vector<MaterialEffect*> loadWithEffects(int count, const std::string& objects) {
        std::string effects;
        for (int i = 0; i < count; ++i) effects += R"(, { "type": "TestEffect" })";
        load(R"({ "name": "View", "position": [0, 0, -3], "components": [
                  { "type": "Camera", "backgroundColor": [0, 0, 1, 1] })" + effects + " ] }" +
             (objects.empty() ? "" : ", " + objects));
        return game_.object("View").getComponents<MaterialEffect>();
    }

    // A scene of these objects (JSON, comma-separated) and render settings.
    void load(const std::string& objects, const std::string& render = "{}") {
        game_.loadText(R"({ "settings": { "render": )" + render + R"( }, "objects": [ )" + objects + " ] }");
        game_.step();
    }

    // The picture of one frame, top row first.
    std::vector<uint8_t> draw() {
        renderer_->drawFrame(kSize, kSize);
        return renderer_->readPixels(kSize, kSize);
    }

    // The colour at (x, y) from the top left, 0..255 each.
    static glm::ivec3 at(const std::vector<uint8_t>& picture, int x, int y) {
        const uint8_t* p = &picture[(static_cast<size_t>(y) * kSize + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static glm::ivec3 centre(const std::vector<uint8_t>& picture) { return at(picture, kSize / 2, kSize / 2); }

    TestEngine game_;
    std::unique_ptr<HeadlessGlContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
};

// Within a few steps of 255 of the expected colour.
inline ::testing::AssertionResult near(const glm::ivec3& got, const glm::ivec3& want, int tolerance = 4) {
    const glm::ivec3 off = glm::abs(got - want);
    if (off.x <= tolerance && off.y <= tolerance && off.z <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), expected ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

// A camera 3 m before the origin looking along +Z, its background blue.
inline std::string camera(const std::string& fields = "", const std::string& name = "View",
                          const std::string& place = R"("position": [0, 0, -3])") {
    return R"({ "name": ")" + name + R"(", )" + place + R"(, "components": [ { "type": "Camera", "backgroundColor": [0, 0, 1, 1])" +
           (fields.empty() ? "" : ", " + fields) + " } ] }";
}

// A mesh renderer's object.
inline std::string mesh(const std::string& name, const std::string& material, const std::string& placement = "",
                        const std::string& kind = "box") {
    return R"({ "name": ")" + name + R"(")" + (placement.empty() ? "" : ", " + placement) +
           R"(, "components": [ { "type": "MeshRenderer", "mesh": ")" + kind + R"(", "material": )" + material + " } ] }";
}

inline const std::string kUnlitRed = R"({ "shader": "unlit", "color": [1, 0, 0, 1] })";

}  // namespace lurk
