// Feeds arbitrary bytes to the input-script reader and replays whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<lurk::ScriptedInput> script;
    try {
        script = lurk::ScriptedInput::parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::invalid_argument&) {
        return 0;
    }
    lurk::Input input;
    input.setSource(std::move(script));
    // Frames at 0.02 s over the first seconds, then one far in the future that takes every
    // remaining event, then one more to release its presses.
    double realTime = 0.0;
    for (int frame = 0; frame < 300; ++frame, realTime += 0.02) {
        input.beginFrame(realTime);
        (void)input.getButtonDown("Use");
        (void)input.getKeyDown(lurk::Key::Escape);
        (void)input.getAxis("Mouse X");
    }
    input.beginFrame(std::numeric_limits<double>::max());
    input.beginFrame(std::numeric_limits<double>::infinity());
    (void)input.getButtonUp("Use");
    (void)input.pointerWentUp();
    return 0;
}
