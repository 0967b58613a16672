#include "world/SaveText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace lurk {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool equalsIgnoringCase(const char* text, std::string_view word) {
    for (const char c : word) {
        const char t = *text >= 'A' && *text <= 'Z' ? static_cast<char>(*text - 'A' + 'a') : *text;
        if (t != c) return false;  // a shorter text fails at its terminator
        ++text;
    }
    return *text == '\0';
}

// The quick way for what the game writes nearly always: a sign, at most 15 digits with a decimal
// point among them, no exponent. Those digits are an integer a double holds exactly, as it does
// every power of ten up to 1e15, so one division gives the double nearest the text. Rounding that
// double to a float gives the float nearest the text too, unless the double lies exactly halfway
// between two floats: the text itself may lie a hair to either side, so that case, and every
// other form of text, is left to from_chars.
bool parsePlainDecimal(const char* text, float& out) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = *text == '-';
    const char* c = text + (negative ? 1 : 0);
    std::uint64_t digits = 0;
    int count = 0;
    for (; isDigit(*c); ++c, ++count) digits = digits * 10 + static_cast<std::uint64_t>(*c - '0');
    if (count == 0) return false;
    int decimals = 0;
    if (*c == '.') {
        for (++c; isDigit(*c); ++c, ++decimals) digits = digits * 10 + static_cast<std::uint64_t>(*c - '0');
        if (decimals == 0) return false;
        count += decimals;
    }
    if (*c != '\0' || count > 15) return false;

    const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
    // Every such value is 0 or within the floats' normal range, where a float's halfway points
    // are the doubles whose 29 low bits of significand are a one followed by zeros.
    if ((std::bit_cast<std::uint64_t>(value) & 0x1FFFFFFFu) == 0x10000000u) return false;
    out = negative ? -static_cast<float>(value) : static_cast<float>(value);
    return true;
}

}  // namespace

std::string saveText(float value) {
    // A value that is not a finite number could not be read back, so it is written as 0; so is
    // -0, which nothing placed in the world tells from 0.
    if (!std::isfinite(value) || value == 0.0f) value = 0.0f;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

bool parseSaveInt(const char* text, int& out) {
    // Only a sign and digits can be whole; from_chars then says whether they fit.
    const char* end = text + (*text == '-' ? 1 : 0);
    while (isDigit(*end)) ++end;
    if (*end != '\0') return false;
    const auto [stop, error] = std::from_chars(text, end, out);
    return error == std::errc() && stop == end;
}

bool parseSaveFloat(const char* text, float& out) {
    if (parsePlainDecimal(text, out)) return true;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, out);
    return error == std::errc() && stop == end && std::isfinite(out);
}

bool parseSaveBool(const char* text, bool& out) {
    if (equalsIgnoringCase(text, "true")) {
        out = true;
        return true;
    }
    if (equalsIgnoringCase(text, "false")) {
        out = false;
        return true;
    }
    return false;
}

}  // namespace lurk
