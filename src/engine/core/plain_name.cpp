/*
 * Checks a name byte by byte against an ASCII allow-list, so dots, slashes and the bytes of
 * accented letters are refused.
 */
#include "engine/core/plain_name.h"

namespace lurk {

bool isPlainName(const std::string& name, bool allowSpaces) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || (allowSpaces && c == ' ');
        if (!ok) return false;
    }
    return true;
}

}  // namespace lurk
