#pragma once
// A colour of the API (RGBA, 0..1) in Dear ImGui's packed form.

#include <imgui.h>

#include "platform/math.h"

namespace lurk {

inline ImU32 imguiColour(vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace lurk
