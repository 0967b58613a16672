#pragma once
// A picture of the frame just drawn (the back buffer, before it is shown), as a PNG file.

#include <filesystem>
#include <string>

namespace lurk {

class GlRenderer;

// Reads `width` × `height` pixels of the frame the renderer drew (with the GUI over it) and
// writes them as a PNG. False, with `problem`, when the file cannot be written.
bool saveScreenshot(GlRenderer& renderer, const std::filesystem::path& file, int width, int height, std::string& problem);

}  // namespace lurk
