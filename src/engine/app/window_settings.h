#pragma once
// The window's size and full-screen choice, kept in "window.json" in the data directory:
//   { "width": 1280, "height": 720, "fullscreen": false }
// Each member is optional. A file that cannot be read as that (not JSON, another shape, a size
// out of range) is moved aside to "window.json.damaged" and the defaults are used, so a damaged
// file costs the player nothing but the setting.

#include <filesystem>
#include <string>

namespace lurk {

struct WindowSettings {
    static constexpr int kMinimumSize = 64;
    static constexpr int kMaximumSize = 16384;

    int width = 1280;
    int height = 720;
    bool fullscreen = false;
};

// Reads `file`; a missing file gives the defaults silently. `problem` says what was wrong with a
// file that was there and could not be used (and where it was moved), empty otherwise.
WindowSettings readWindowSettings(const std::filesystem::path& file, std::string& problem);

}  // namespace lurk
