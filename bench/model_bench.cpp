// Models: reading a .glb into the engine's model (the container, the JSON guard, tinygltf, then
// every accessor checked and turned into the engine's space) against tinygltf's own read of the
// same bytes, with an image loader that only keeps each image's bytes: the library called
// directly. The loader's overhead is the ratio of the two.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "engine/model/gltf_model.h"
#include "engine/model/tiny_gltf.h"

namespace lurk {
namespace {

// The test rig, and the stalker once the content has it.
const char* const kModels[] = {"tests/scenes/model/content/models/TestRig.glb", "content/models/Stalker.glb"};

std::string bytesOf(const char* file) {
    std::ifstream in(std::filesystem::path(LURK_SOURCE_DIR) / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ReadGlb(benchmark::State& state) {
    const std::string bytes = bytesOf(kModels[state.range(0)]);
    const std::span data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    state.SetLabel(kModels[state.range(0)]);
    size_t vertices = 0;
    for (auto _ : state) {
        ModelData model;
        std::string problem;
        if (!readGlb(data, "Bench", model, problem)) return state.SkipWithError(problem.c_str());
        vertices = model.meshes.empty() || model.meshes[0].surfaces.empty() ? 0 : model.meshes[0].surfaces[0].mesh.vertices.size();
        benchmark::DoNotOptimize(model);
    }
    state.counters["vertices of the first mesh"] = static_cast<double>(vertices);
}
BENCHMARK(BM_ReadGlb)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

bool keepBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
               int size, void*) {
    image->image.assign(bytes, bytes + size);
    return true;
}

void BM_TinyGltfOnly(benchmark::State& state) {
    const std::string bytes = bytesOf(kModels[state.range(0)]);
    if (bytes.empty()) return state.SkipWithError("no such model");
    state.SetLabel(kModels[state.range(0)]);
    for (auto _ : state) {
        tinygltf::TinyGLTF gltf;
        gltf.SetImageLoader(&keepBytes, nullptr);
        tinygltf::Model model;
        std::string error, warning;
        if (!gltf.LoadBinaryFromMemory(&model, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<unsigned>(bytes.size()))) {
            return state.SkipWithError(error.c_str());
        }
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_TinyGltfOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lurk
