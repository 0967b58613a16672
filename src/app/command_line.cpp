/*
 * Tests that a path is a directory, so a plain file of that name is refused like a missing one.
 */
#include "app/command_line.h"

#include <iostream>

namespace lurk {

bool contentDirectoryExists(const std::filesystem::path& directory) {
    if (std::filesystem::is_directory(directory)) return true;
    std::cerr << "lurk: no content directory \"" << directory.string()
              << "\" (run from the project root, or pass --content DIR)\n";
    return false;
}

}  // namespace lurk
