/*
 * Picks the data folder from XDG_DATA_HOME, then HOME, then the working directory; a variable set
 * to nothing counts as unset.
 */
#include <cstdlib>

#include "platform/app.h"

namespace lurk {

std::filesystem::path defaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "lurk";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "lurk";
    }
    return std::filesystem::current_path() / "lurk-data";
}

}  // namespace lurk
