/*
 * Checks that the pixel buffer matches the stated size before handing it to stb_image_write, and
 * turns either failure into a message.
 */
#include "engine/render/png_file.h"

#include <stb_image_write.h>

namespace lurk {

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& problem) {
    // Widened to size_t before multiplying, so a large picture does not overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        problem = file.string() + ": a picture of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                  std::to_string(static_cast<long long>(width) * height * 4) + " bytes, got " + std::to_string(rgba.size());
        return false;
    }
    // The last argument is the bytes from one row to the next: four a pixel, with no padding.
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        problem = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace lurk
