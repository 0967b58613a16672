// Loading a scene file of 10,000 objects (Engine::loadSceneText: parse, build, bring to life),
// against parsing the same text with nlohmann::json alone. The ratio of the two is what the
// scene reader adds on top of the JSON library.
//
// Two shapes of the same objects: 2,000 roots with 4 children each, and 10,000 roots in one flat
// list. A cost that grows with the number of siblings shows as a gap between the two.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "bench_engine.h"
#include "platform/registry.h"

namespace lurk {
namespace {

constexpr int kObjects = 10'000;

class Spinner : public Component {
public:
    static void describe(Describe<Spinner>& d) { d.field("speed", &Spinner::speed).field("axis", &Spinner::axis); }
    float speed = 0.0f;
    vec3 axis{0.0f, 1.0f, 0.0f};
};

nlohmann::json objectJson(const std::string& name, int i) {
    const float f = static_cast<float>(i);
    return {{"name", name},
            {"position", {f * 0.5f, 1.0f, -f}},
            {"rotation", {0.0f, static_cast<float>(i % 360), 0.0f}},
            {"components", {{{"type", "Spinner"}, {"speed", 10.0f + f}, {"axis", {0.0f, 1.0f, 0.0f}}}}}};
}

// Pretty-printed, as scene files in content/ are. Made once per shape.
const std::string& sceneText(int childrenPerRoot) {
    static std::map<int, std::string> texts;
    std::string& text = texts[childrenPerRoot];
    if (!text.empty()) {
        return text;
    }
    nlohmann::json roots = nlohmann::json::array();
    for (int index = 0; index < kObjects;) {
        nlohmann::json root = objectJson("Root" + std::to_string(index), index);
        ++index;
        if (childrenPerRoot > 0) {
            nlohmann::json& children = root["children"] = nlohmann::json::array();
            for (int c = 0; c < childrenPerRoot; ++c, ++index) {
                children.push_back(objectJson("Child" + std::to_string(c), index));
            }
        }
        roots.push_back(std::move(root));
    }
    text = nlohmann::json{{"objects", std::move(roots)}}.dump(2);
    return text;
}

void BM_LoadSceneText(benchmark::State& state) {
    Engine engine(benchEngineOptions());
    engine.registry().add<Spinner>("Spinner");
    const std::string& text = sceneText(static_cast<int>(state.range(0)));

    for (auto _ : state) {
        // The previous copy goes off the clock: this measures loading, not unloading.
        state.PauseTiming();
        engine.loadSceneText("{}", "Empty.json");
        state.ResumeTiming();
        engine.loadSceneText(text, "Crowd.json");
    }

    if (engine.scene().objectCount() != kObjects) {
        state.SkipWithError("the scene did not load every object");
        return;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadSceneText)
    ->ArgName("childrenPerRoot")
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_ParseSceneJsonOnly(benchmark::State& state) {
    const std::string& text = sceneText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseSceneJsonOnly)
    ->ArgName("childrenPerRoot")
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lurk
