#pragma once
// Numbers, truth values and names as the save file writes them and reads them back: decimal
// integers, the shortest text that reads back as the same float, "true" and "false" (read in any
// case). The readers take the NUL-terminated texts the XML reader gives; each takes the whole
// text or fails.

#include <string>
#include <string_view>

namespace lurk {

std::string saveText(float value);

bool parseSaveInt(const char* text, int& out);
bool parseSaveFloat(const char* text, float& out);
bool parseSaveBool(const char* text, bool& out);

// True when an element's or attribute's name, as the XML reader gives it, is exactly `name`.
inline bool isSaveName(const char* text, std::string_view name) {
    for (const char c : name) {
        if (*text++ != c) return false;  // a shorter text fails at its terminator
    }
    return *text == '\0';
}

}  // namespace lurk
