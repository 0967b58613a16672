/*
 * Lays out a text in a rectangle and adds it to an ImGui draw list line by line. breakLines cuts
 * the text at newlines and, given a wrap width, between words, and measures each line;
 * drawTextInRect then places the block by the anchor's row and each line by its column. Nothing is
 * clipped, so text that is too large runs over the edges.
 */
#include "engine/ui/imgui_text.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace lurk {

namespace {

// Points into the caller's string, which must outlive the line; `end` is one past the last
// character shown.
struct Line {
    const char* begin;
    const char* end;
    float width;
};

// Both functions need TextAnchor numbered row by row from 0: a value of 7 gives column 1 and row
// 2, lower centre.
int columnOf(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }  // 0 left, 1 centre, 2 right
int rowOf(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }     // 0 upper, 1 middle, 2 lower

std::vector<Line> breakLines(ImFont& font, float size, const std::string& text, float wrapWidth) {
    std::vector<Line> lines;
    const char* s = text.data();
    const char* const end = s + text.size();
    const float scale = size / font.FontSize;
    while (s < end) {
        const char* lineEnd = static_cast<const char*>(memchr(s, '\n', static_cast<size_t>(end - s)));
        if (!lineEnd) lineEnd = end;
        if (wrapWidth > 0.0f) {
            const char* wrapAt = font.CalcWordWrapPositionA(scale, s, lineEnd, wrapWidth);
            // A word wider than the rectangle still gets a line of its own.
            if (wrapAt <= s) {
                // Takes one whole UTF-8 character by skipping its continuation bytes. Without this
                // step `s` would not advance and the loop would never end.
                wrapAt = s + 1;
                while (wrapAt < lineEnd && (static_cast<unsigned char>(*wrapAt) & 0xC0) == 0x80) ++wrapAt;
            }
            lineEnd = wrapAt < lineEnd ? wrapAt : lineEnd;
        }
        // Trailing spaces are left out of the width, or centred and right-aligned lines would sit
        // too far left.
        const char* shownEnd = lineEnd;
        while (shownEnd > s && (shownEnd[-1] == ' ' || shownEnd[-1] == '\r')) --shownEnd;
        lines.push_back({s, shownEnd, font.CalcTextSizeA(size, FLT_MAX, 0.0f, s, shownEnd).x});
        s = lineEnd;
        // Skips just one newline, so "a\n\nb" gives three lines, the middle one empty.
        if (s < end && *s == '\n') {
            ++s;
        } else {
            while (s < end && *s == ' ') ++s;  // a wrapped line does not start with the space it broke at
        }
    }
    return lines;
}

}  // namespace

void drawTextInRect(ImDrawList& list, ImFont& font, float size, ImVec2 min, ImVec2 max, const std::string& text,
                    TextAnchor anchor, bool wordWrap, ImU32 color) {
    if (text.empty()) return;
    const float width = max.x - min.x;
    const std::vector<Line> lines = breakLines(font, size, text, wordWrap ? width : 0.0f);
    const float height = size * static_cast<float>(lines.size());
    // In a rectangle 100 high, three lines of size 20 leave 40, so a middle anchor starts 20 down.
    // If negative, middle text overflows at both ends and lower text at the top.
    const float spare = (max.y - min.y) - height;
    float y = min.y + (rowOf(anchor) == 0 ? 0.0f : rowOf(anchor) == 1 ? spare * 0.5f : spare);
    for (const Line& line : lines) {
        const float room = width - line.width;
        const float x = min.x + (columnOf(anchor) == 0 ? 0.0f : columnOf(anchor) == 1 ? room * 0.5f : room);
        // Whole pixels keep the glyphs from blurring.
        list.AddText(&font, size, ImVec2(std::floor(x), std::floor(y)), color, line.begin, line.end);
        y += size;
    }
}

}  // namespace lurk
