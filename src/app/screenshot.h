#pragma once
// A picture of the frame just drawn (the back buffer, before it is shown), as a PNG file.

#include <filesystem>
#include <string>

namespace lurk {

// Reads `width` × `height` pixels of the current GL context's back buffer and writes them top
// row first. False, with `problem`, when the file cannot be written.
bool saveScreenshot(const std::filesystem::path& file, int width, int height, std::string& problem);

}  // namespace lurk
