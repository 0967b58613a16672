// The save file with 1,000, 10,000 and 100,000 records: SaveGameManager::Save (build the
// document, write it atomically with fsync) and SaveGameManager::Load (read, parse, index the
// ids, restore every object), against pugixml parsing the same file directly (load_file, and
// load_buffer of the same bytes already in memory), and against the least any load that reads
// every record costs. Load / load_file is what the game adds to the library; both read the file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "bench_engine.h"
#include "game/GameControll.h"
#include "game/ObjectSaveID.h"
#include "game/SaveGameManager.h"
#include "platform/scene.h"
#include "register_game.h"
#include "world/Door.h"
#include "world/Lock.h"
#include "world/Puzzle.h"
#include "world/SaveText.h"
#include "world/TriggerEvents.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

// A level of `count` saved objects of every kind in turn, with its save file written.
class SavedLevel {
public:
    explicit SavedLevel(int count) : directory_(makeDirectory()), engine_(options(directory_)) {
        registerGameTypes(engine_.registry());
        Scene& scene = engine_.scene();
        SceneObject& controller = scene.createObject("GameController");
        controller.addComponent<GameControll>().lifeCount = 3;  // a file with no life to play is taken as 1, and logged
        manager_ = &controller.addComponent<SaveGameManager>();
        for (int i = 0; i < count; ++i) {
            SceneObject& object = scene.createObject("Saved" + std::to_string(i));
            const float f = static_cast<float>(i);
            object.transform().setPosition({f * 0.37f, 1.25f + f * 0.001f, -f * 0.73f});
            object.transform().setEulerAngles({0.0f, static_cast<float>(i % 360) + 0.5f, 0.0f});
            const auto kind = static_cast<ObjectType>(i % 6);
            switch (kind) {
                case ObjectType::door: object.addComponent<Door>().state = i % 3; break;
                case ObjectType::puzzle: object.addComponent<PuzzleBlock>().ID = i % 9; break;
                case ObjectType::locks: object.addComponent<Lock>(); break;
                case ObjectType::triggerEvent: object.addComponent<TriggerEvents>().activated = true; break;
                default: break;
            }
            auto& saved = object.addComponent<ObjectSaveID>();
            saved.objectID = i;
            saved.objectType = kind;
        }
        manager_->Save();
        engine_.log().clear();
        std::ifstream in(file(), std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~SavedLevel() {
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    SaveGameManager& manager() { return *manager_; }
    Log& log() { return engine_.log(); }
    fs::path file() const { return directory_ / "save.xml"; }
    const std::string& bytes() const { return bytes_; }

private:
    static fs::path makeDirectory() {
        std::string pattern = (fs::temp_directory_path() / "lurk-save-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
        return pattern;
    }
    static EngineOptions options(const fs::path& directory) {
        EngineOptions o = benchEngineOptions();
        o.dataDirectory = directory;
        return o;
    }

    fs::path directory_;
    Engine engine_;
    SaveGameManager* manager_ = nullptr;
    std::string bytes_;
};

SavedLevel& level(int count) {
    static std::map<int, std::unique_ptr<SavedLevel>> levels;
    auto& made = levels[count];
    if (!made) made = std::make_unique<SavedLevel>(count);
    return *made;
}

void report(benchmark::State& state, const SavedLevel& saved) {
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(saved.bytes().size()));
    state.counters["records"] = static_cast<double>(state.range(0));
}

void BM_Save(benchmark::State& state) {
    SavedLevel& saved = level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        saved.manager().Save();
        saved.log().clear();
    }
    std::ifstream in(saved.file(), std::ios::binary);
    if (std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) != saved.bytes()) {
        state.SkipWithError("the save did not write the same file again");
        return;
    }
    report(state, saved);
}

void BM_Load(benchmark::State& state) {
    SavedLevel& saved = level(static_cast<int>(state.range(0)));
    bool clean = true;
    for (auto _ : state) {
        saved.manager().Load();
        clean = clean && saved.log().lines().size() == 1;  // the lives, and no problem
        saved.log().clear();
    }
    if (!clean) {
        state.SkipWithError("the load reported a problem");
        return;
    }
    report(state, saved);
}

void BM_PugixmlLoadFile(benchmark::State& state) {
    SavedLevel& saved = level(static_cast<int>(state.range(0)));
    const std::string path = saved.file().string();
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_file(path.c_str())) state.SkipWithError("pugixml could not parse the file");
        benchmark::DoNotOptimize(document);
    }
    report(state, saved);
}

void BM_PugixmlLoadBuffer(benchmark::State& state) {
    SavedLevel& saved = level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_buffer(saved.bytes().data(), saved.bytes().size())) {
            state.SkipWithError("pugixml could not parse the bytes");
        }
        benchmark::DoNotOptimize(document);
    }
    report(state, saved);
}

// The least any load that looks at every record can cost: pugixml's load_file, then every
// record's attributes walked through the DOM and each value read as a number.
void BM_PugixmlLoadFileAndReadEveryValue(benchmark::State& state) {
    SavedLevel& saved = level(static_cast<int>(state.range(0)));
    const std::string path = saved.file().string();
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_file(path.c_str())) state.SkipWithError("pugixml could not parse the file");
        int numbers = 0;
        for (pugi::xml_node record = document.first_child().first_child(); record; record = record.next_sibling()) {
            for (pugi::xml_attribute attribute = record.first_attribute(); attribute; attribute = attribute.next_attribute()) {
                float value = 0;
                numbers += parseSaveFloat(attribute.value(), value) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(numbers);
    }
    report(state, saved);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("records")->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
    b->Repetitions(10)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Save)->Apply(sizes);
BENCHMARK(BM_Load)->Apply(sizes);
BENCHMARK(BM_PugixmlLoadFile)->Apply(sizes);
BENCHMARK(BM_PugixmlLoadBuffer)->Apply(sizes);
BENCHMARK(BM_PugixmlLoadFileAndReadEveryValue)->Apply(sizes);

}  // namespace
}  // namespace lurk
