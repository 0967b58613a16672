#pragma once
// Names of files a material refers to (textures, image-effect shaders): a path below their
// content folder of letters, digits, spaces, '_' and '-', folders split by '/'. Nothing else, so
// that a name can never leave the folder. The renderer refuses any other name when it draws, and
// `lurk check` names it before.

#include <string>

namespace lurk {

// The rule, for messages.
inline constexpr const char* kAssetNameRule = "letters, digits, spaces, _ and -, folders split by /";
// A texture made in code rather than read from the textures folder: "builtin:noise".
inline constexpr const char* kBuiltinTexturePrefix = "builtin:";
// An image of a model that is loaded: "model:Stalker#0", looked up among the models, never a path.
inline constexpr const char* kModelImagePrefix = "model:";

bool isAssetName(const std::string& name);

// What is wrong with a material's texture or an image's sprite for `lurk check`: empty for no
// texture, an asset name, a built-in one or a model's image; else "\"/etc/passwd\" is not a texture name (...)".
std::string textureNameProblem(const std::string& texture);

}  // namespace lurk
