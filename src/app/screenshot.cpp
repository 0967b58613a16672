#include "app/screenshot.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include <stb_image_write.h>

namespace lurk {

bool saveScreenshot(const std::filesystem::path& file, int width, int height, std::string& problem) {
    if (width <= 0 || height <= 0) {
        problem = "the window has no size";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // What the window shows is opaque, whatever alpha blending left in the buffer.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // GL's first row is the bottom one; a PNG's is the top.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.c_str(), width, height, 4, pixels.data(), static_cast<int>(row))) {
        problem = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace lurk
