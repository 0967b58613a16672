#include "app/command_line.h"

#include <iostream>

namespace lurk {

const std::string& pathValue(const std::string& option, const std::string& word) {
    if (word.empty()) throw UsageError(option + " expects a file or directory name, got an empty one");
    return word;
}

bool contentDirectoryExists(const std::filesystem::path& directory) {
    if (std::filesystem::is_directory(directory)) return true;
    std::cerr << "lurk: no content directory \"" << directory.string()
              << "\" (run from the project root, or pass --content DIR)\n";
    return false;
}

}  // namespace lurk
