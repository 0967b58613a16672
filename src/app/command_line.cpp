#include "app/command_line.h"

#include <iostream>
#include <system_error>

namespace lurk {

bool contentDirectoryExists(const std::filesystem::path& directory) {
    if (std::filesystem::is_directory(directory)) return true;
    std::cerr << "lurk: no content directory \"" << directory.string()
              << "\" (run from the project root, or pass --content DIR)\n";
    return false;
}

bool makeDataDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::cerr << "lurk: cannot make the data directory \"" << directory.string() << "\": " << error.message() << '\n';
        return false;
    }
    return true;
}

}  // namespace lurk
