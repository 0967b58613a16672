#pragma once
// Text laid out in a rectangle the way the GUI's styles ask: one of nine anchors, each line
// placed on its own (a centred paragraph is centred line by line), optionally wrapped at the
// rectangle's width.

#include <string>

#include <imgui.h>

#include "platform/gui.h"

namespace lurk {

// `min` and `max` are the rectangle's corners in ImGui's screen space (origin top left).
void drawTextInRect(ImDrawList& list, ImFont& font, float size, ImVec2 min, ImVec2 max, const std::string& text,
                    TextAnchor anchor, bool wordWrap, ImU32 color);

}  // namespace lurk
