#include "engine/app/headless_host.h"

#include <cstdio>
#include <iostream>

#include "engine/app/memory_in_use.h"

namespace lurk {

namespace {

// Minutes 1 and 5 show the start settle; every ten minutes after show a slope.
bool isReportMinute(int64_t minute) { return minute == 1 || minute == 5 || (minute > 0 && minute % 10 == 0); }

void reportMemory(int64_t minute) {
    const MemoryInUse memory = memoryInUse();
    char line[96];
    std::snprintf(line, sizeof line, "lurk: memory at %lld min: %.2f MiB %s", static_cast<long long>(minute),
                  static_cast<double>(memory.bytes) / (1024.0 * 1024.0), memory.measure);
    std::cerr << line << std::endl;
}

}  // namespace

bool runHeadless(const HeadlessOptions& options) {
    try {
        EngineOptions engineOptions = hostEngineOptions(options.host);
        engineOptions.seed = options.seed;
        engineOptions.waitForSceneReads = true;  // the same frames every run, however fast the disk
        Engine engine(engineOptions);
        const ScriptedInput* script = startHostedEngine(engine, options.host);
        // The engine's input owns the script it plays; each loop plays a fresh copy of this one.
        const std::unique_ptr<ScriptedInput> original = script ? script->replayFrom(0.0) : nullptr;
        for (const std::string& channel : options.traces) engine.log().enableTrace(channel);
        loadFirstScene(engine, options.host);
        const double framesPerMinute = 60.0 / options.frameTime;
        int64_t frame = 0, minute = 0;
        for (; frame < options.frames && !engine.app().quitRequested(); ++frame) {
            if (options.loopFrames > 0 && frame > 0 && frame % options.loopFrames == 0) {
                loadFirstScene(engine, options.host);
                if (original) engine.input().setSource(original->replayFrom(engine.time().preciseRealTime()));
            }
            engine.step(options.frameTime);
            if (options.memoryReport) {
                // A part in a billion: minute 1 of 0.02 s frames is frame 3000, not 3001.
                for (; (minute + 1) * framesPerMinute <= (frame + 1) * (1.0 + 1e-9); ++minute) {
                    if (isReportMinute(minute + 1)) reportMemory(minute + 1);
                }
            }
        }
        std::cerr << "lurk: ran " << frame << (frame == 1 ? " frame" : " frames") << " of " << options.frameTime
                  << " s; the scene at the end: \"" << engine.scenes().activeName() << "\"\n";
    } catch (const std::exception& e) {
        // ContentError and the input script's errors name the file and the place.
        std::cerr << "lurk: " << e.what() << '\n';
        return false;
    }
    return true;
}

}  // namespace lurk
