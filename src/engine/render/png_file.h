#pragma once
// Screenshots: an RGBA8 picture, top row first, written as a PNG file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lurk {

// False, with `problem` saying why, when the picture does not match its size or the file cannot
// be written.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& problem);

}  // namespace lurk
