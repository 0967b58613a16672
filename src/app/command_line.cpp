#include "app/command_line.h"

#include <iostream>
#include <system_error>

namespace lurk {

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
