// libFuzzer target for the model loader: any bytes as a .glb.
//
// Beyond "never crashes", it checks the loader's promises on every input:
// - a refused file says why;
// - a file it takes is one the game can use: placed in a scene by a Model component, each of its
//   animations played as a clip, and every mesh's pose and bounds worked out, without a fault.
// A custom mutator changes the JSON or the BIN chunk of a well-formed container and puts the
// container back together with its lengths right, so most inputs reach past the container check.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/model/gltf_model.h"
#include "engine/model/skin_pose.h"
#include "engine/render/mesh_bounds.h"
#include "platform/animation.h"
#include "platform/content_error.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

namespace fs = std::filesystem;

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "model_fuzz: broken promise: %s\n", what);
        std::abort();
    }
}

const fs::path& contentDirectory() {
    static const fs::path directory = [] {
        std::string pattern = (fs::temp_directory_path() / "lurk-model-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "a temporary directory can be made");
        fs::create_directories(fs::path(pattern) / "models");
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(contentDirectory(), ignored);
        });
        return fs::path(pattern);
    }();
    return directory;
}

// The model in a scene of a fresh engine (a model is read once for an engine's run), each
// animation played for a few frames, each mesh posed and bounded.
void use(const uint8_t* data, size_t size, const lurk::ModelData& model) {
    {
        std::ofstream out(contentDirectory() / "models" / "Fuzz.glb", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    lurk::EngineOptions options;
    options.contentRoot = contentDirectory();
    options.readSceneIndex = false;
    lurk::Engine engine(options);
    nlohmann::json clips = nlohmann::json::array();
    for (const lurk::AnimationClip& clip : model.animations) clips.push_back("model:" + clip.name);
    const nlohmann::json scene = {
        {"objects",
         {{{"name", "Thing"},
           {"components",
            {{{"type", "Model"}, {"model", "Fuzz"}}, {{"type", "ClipPlayer"}, {"clips", clips}}}}}}}};
    try {
        engine.loadSceneText(scene.dump(), "ModelFuzz.json");
    } catch (const lurk::ContentError&) {
        return;  // an animation driving a node its scene does not hold: refused, naming the path
    }
    lurk::ClipPlayer* player = engine.scene().find("Thing")->getComponent<lurk::ClipPlayer>();
    std::vector<lurk::mat4> matrices;
    for (const lurk::AnimationClip& clip : player->clips) {
        player->play(clip.name);
        for (int frame = 0; frame < 3; ++frame) {
            engine.step(0.25);
            for (const lurk::MeshRenderer* renderer : engine.graphics().meshRenderers()) {
                lurk::worldBounds(*renderer);
                lurk::skinMatrices(*renderer, matrices);
            }
        }
    }
}

uint32_t word(const uint8_t* at) {
    uint32_t w;
    std::memcpy(&w, at, 4);
    return w;
}

void put(std::vector<uint8_t>& out, uint32_t w) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&w);
    out.insert(out.end(), bytes, bytes + 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lurk::ModelData model;
    std::string problem;
    if (!lurk::readGlb(std::span(data, size), "Fuzz", model, problem)) {
        check(!problem.empty(), "a refused model says why");
        return 0;
    }
    use(data, size, model);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    const bool container = size >= 20 && std::memcmp(data, "glTF", 4) == 0 && word(data + 12) <= size - 20;
    if (!container || seed % 4 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    const size_t jsonLength = word(data + 12);
    std::vector<uint8_t> json(data + 20, data + 20 + jsonLength), bin;
    const size_t next = 20 + jsonLength;
    if (next + 8 <= size && word(data + next) <= size - next - 8) {
        bin.assign(data + next + 8, data + next + 8 + word(data + next));
    }
    // A quarter of the mutations work on the whole file, half on the JSON chunk and a quarter on
    // the BIN chunk (where there is one).
    std::vector<uint8_t>& part = (seed % 4 != 3 || bin.empty()) ? json : bin;
    const size_t length = part.size();
    // libFuzzer's own mutators need at least one byte to change: an empty chunk is mutated as
    // part of the whole file.
    if (length == 0) return LLVMFuzzerMutate(data, size, maxSize);
    const size_t room = length + (maxSize > size ? maxSize - size : 0);
    part.resize(room);
    part.resize(LLVMFuzzerMutate(part.data(), length, room));
    while (json.size() % 4) json.push_back(' ');
    while (bin.size() % 4) bin.push_back(0);
    std::vector<uint8_t> out;
    put(out, 0x46546C67);
    put(out, 2);
    put(out, 0);
    put(out, static_cast<uint32_t>(json.size()));
    put(out, 0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    if (!bin.empty()) {
        put(out, static_cast<uint32_t>(bin.size()));
        put(out, 0x004E4942);
        out.insert(out.end(), bin.begin(), bin.end());
    }
    const uint32_t total = static_cast<uint32_t>(out.size());
    std::memcpy(out.data() + 8, &total, 4);
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}
