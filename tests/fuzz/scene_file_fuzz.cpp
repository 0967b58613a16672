// libFuzzer target for the scene-file reader: any bytes as the text of a scene file, loaded into
// a fresh headless engine that knows every game type. Bad content must come back as a
// ContentError; a crash, a sanitizer report or any other exception is a fault.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "platform/content_error.h"
#include "register_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lurk::EngineOptions options;
    options.contentRoot = LURK_CONTENT_DIR;  // named clips and sounds resolve as in the game
    options.readSceneIndex = false;          // an empty data directory keeps preferences in memory
    lurk::Engine engine(options);
    lurk::registerGameTypes(engine.registry());
    try {
        engine.loadSceneText(std::string(reinterpret_cast<const char*>(data), size), "Fuzz.json");
    } catch (const lurk::ContentError&) {
    }
    return 0;
}
