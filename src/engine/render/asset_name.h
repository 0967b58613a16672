#pragma once
// Names of files a material refers to (textures, image-effect shaders): a path below their
// content folder of letters, digits, spaces, '_' and '-', folders split by '/'. Nothing else, so
// that a name can never leave the folder.

#include <string>

namespace lurk {

bool isAssetName(const std::string& name);

}  // namespace lurk
