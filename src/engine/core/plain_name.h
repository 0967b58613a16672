#pragma once
// Names from content that become file names (scenes, assets, fonts) are kept to plain characters,
// so that no name can reach outside its folder.

#include <string>

namespace lurk {

// Letters, digits, '_' and '-' (and spaces when `allowSpaces`), 1 to 64 characters.
bool isPlainName(const std::string& name, bool allowSpaces = false);

}  // namespace lurk
