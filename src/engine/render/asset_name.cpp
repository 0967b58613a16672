/*
 * Decides which strings may name an asset file, by their characters and by where the slashes
 * stand, and words the complaint for a texture name that fails.
 */
#include "engine/render/asset_name.h"

#include <algorithm>

#include "platform/registry.h"

namespace lurk {

namespace {
constexpr size_t kLongestName = 200;
}

bool isAssetName(const std::string& name) {
    if (name.empty() || name.size() > kLongestName || name.front() == '/' || name.back() == '/') return false;
    // An empty folder name is refused: "walls//brick" fails, "walls/brick" passes.
    if (name.find("//") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
               c == '-' || c == '/';
    });
}

std::string textureNameProblem(const std::string& texture) {
    // The prefixes are tested apart because isAssetName() refuses their ':'.
    if (texture.empty() || texture.starts_with(kBuiltinTexturePrefix) ||
        texture.starts_with(kModelImagePrefix) || isAssetName(texture)) return {};
    return describeJson(texture) + " is not a texture name (" + kAssetNameRule + ", or " + kBuiltinTexturePrefix +
           "NAME)";
}

}  // namespace lurk
