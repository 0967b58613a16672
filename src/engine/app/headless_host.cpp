#include "engine/app/headless_host.h"

#include <iostream>

namespace lurk {

bool runHeadless(const HeadlessOptions& options) {
    try {
        EngineOptions engineOptions = hostEngineOptions(options.host);
        engineOptions.seed = options.seed;
        engineOptions.waitForSceneReads = true;  // the same frames every run, however fast the disk
        Engine engine(engineOptions);
        startHostedEngine(engine, options.host);
        for (const std::string& channel : options.traces) engine.log().enableTrace(channel);
        loadFirstScene(engine, options.host);
        int64_t frame = 0;
        for (; frame < options.frames && !engine.app().quitRequested(); ++frame) {
            engine.step(options.frameTime);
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
