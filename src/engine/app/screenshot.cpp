#include "engine/app/screenshot.h"

#include <cstdint>
#include <vector>

#include "engine/render/gl_renderer.h"
#include "engine/render/png_file.h"

namespace lurk {

bool saveScreenshot(GlRenderer& renderer, const std::filesystem::path& file, int width, int height, std::string& problem) {
    if (width <= 0 || height <= 0) {
        problem = "the window has no size";
        return false;
    }
    std::vector<uint8_t> pixels = renderer.readPixels(width, height);
    // What the window shows is opaque, whatever alpha blending left in the buffer.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return writePng(file, width, height, pixels, problem);
}

}  // namespace lurk
