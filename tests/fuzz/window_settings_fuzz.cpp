// libFuzzer target for the window settings: any bytes as window.json in the data directory.
//
// Beyond "never crashes", it checks on every input:
// - a file that is used gives sizes within the limits, and says no problem;
// - a file that is not used gives the default window, says why in one line naming the file, and
//   is kept, byte for byte, in "window.json.damaged".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/app/window_settings.h"
#include "fuzz_support.h"

using lurk::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto folder = lurk::fuzz::scratchFolder();
    const auto file = folder / "window.json";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    lurk::fuzz::writeBytes(file, bytes);
    std::string problem;
    const lurk::WindowSettings settings = lurk::readWindowSettings(file, problem);
    const lurk::WindowSettings defaults;
    if (problem.empty()) {
        check(settings.width >= lurk::WindowSettings::kMinimumSize && settings.width <= lurk::WindowSettings::kMaximumSize,
              "a used width is within the limits");
        check(settings.height >= lurk::WindowSettings::kMinimumSize &&
                  settings.height <= lurk::WindowSettings::kMaximumSize,
              "a used height is within the limits");
        check(lurk::fuzz::readBytes(file) == bytes, "a used file is left as it is");
        return 0;
    }
    check(problem.starts_with(file.string() + ": "), "the problem names the file");
    check(problem.find('\n') == std::string::npos, "the problem is one line");
    check(settings.width == defaults.width && settings.height == defaults.height &&
              settings.fullscreen == defaults.fullscreen,
          "a file that is not used gives the default window");
    check(!std::filesystem::exists(file), "the damaged file is moved, not copied");
    check(lurk::fuzz::readBytes(folder / "window.json.damaged") == bytes, "the damaged bytes are kept");
    return 0;
}
