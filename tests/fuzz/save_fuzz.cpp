// libFuzzer target for the save-file loader: any bytes as save.xml, loaded into a small level
// with one saved object of each record kind.
//
// Beyond "never crashes", it checks the loader's promises on every input:
// - the load never rewrites or removes the file, whatever it holds;
// - a problem is logged as one line;
// - whatever state the input left the level in, saving it writes a file that loads again
//   without a problem.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/engine.h"
#include "game/SaveGameManager.h"
#include "register_game.h"

namespace {

namespace fs = std::filesystem;

// No game controller: a save then stays in the level instead of asking for the main menu.
constexpr const char* kLevel = R"({ "objects": [
  { "name": "Manager", "components": [ { "type": "SaveGameManager" } ] },
  { "name": "Door",
    "components": [ { "type": "ObjectSaveID", "objectID": 1, "objectType": "door" },
                    { "type": "Door", "animationDoor": "@Door", "locked": true, "locksCount": 1,
                      "openNameA": "Open", "openNameB": "Open" },
                    { "type": "ClipPlayer", "clips": [ { "name": "Open", "length": 0.5 } ] },
                    { "type": "BoxCollider" }, { "type": "PhysicsBody", "isKinematic": true } ] },
  { "name": "Key", "components": [ { "type": "ObjectSaveID", "objectID": 2, "objectType": "item" },
                                   { "type": "BoxCollider" }, { "type": "PhysicsBody" } ] },
  { "name": "Crate", "components": [ { "type": "ObjectSaveID", "objectID": 3, "objectType": "switchable" } ] },
  { "name": "Block", "components": [ { "type": "ObjectSaveID", "objectID": 4, "objectType": "puzzle" },
                                     { "type": "PuzzleBlock" } ] },
  { "name": "Padlock",
    "components": [ { "type": "ObjectSaveID", "objectID": 5, "objectType": "locks" },
                    { "type": "Lock", "door": "@Door", "unlockAnim": "Drop" },
                    { "type": "ClipPlayer", "clips": [ { "name": "Drop", "length": 0.5 } ] },
                    { "type": "BoxCollider" }, { "type": "PhysicsBody", "isKinematic": true } ] },
  { "name": "Trigger",
    "components": [ { "type": "ObjectSaveID", "objectID": 6, "objectType": "triggerEvent" },
                    { "type": "BoxCollider", "isTrigger": true },
                    { "type": "TriggerEvents", "OnSaveEvent": [ { "target": "@Crate", "call": "SetActive", "arg": false } ] } ] }
] })";

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "save_fuzz: broken promise: %s\n", what);
        std::abort();
    }
}

const fs::path& dataDirectory() {
    static const fs::path directory = [] {
        std::string pattern = (fs::temp_directory_path() / "lurk-save-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "a temporary directory can be made");
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(dataDirectory(), ignored);
        });
        return fs::path(pattern);
    }();
    return directory;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

lurk::Engine& engine() {
    static lurk::Engine* engine = [] {
        lurk::EngineOptions options;
        options.contentRoot = LURK_CONTENT_DIR;
        options.dataDirectory = dataDirectory();
        auto* made = new lurk::Engine(options);
        lurk::registerGameTypes(made->registry());
        return made;
    }();
    return *engine;
}

// Loads the level afresh and restores the save file into it; false when the load logged a
// problem.
bool loadLevelAndSave() {
    lurk::Engine& game = engine();
    game.loadSceneText(kLevel, "SaveFuzz.json");
    game.log().clear();
    game.scene().find("Manager")->getComponent<lurk::SaveGameManager>()->Load();
    bool clean = true;
    for (const std::string& line : game.log().lines()) {
        check(line.find('\n') == std::string::npos, "a problem is one line");
        if (line.find("; the load stopped there") != std::string::npos) clean = false;
    }
    game.step(0.02);  // destroyed objects go, released bodies fall
    return clean;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = dataDirectory() / "save.xml";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        check(out.good(), "the input can be written");
    }

    loadLevelAndSave();
    check(readBytes(file) == bytes, "a load leaves the file as it was");

    engine().scene().find("Manager")->getComponent<lurk::SaveGameManager>()->Save();
    check(loadLevelAndSave(), "a file the game saved loads again");
    return 0;
}
