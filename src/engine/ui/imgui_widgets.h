#pragma once
// The scene's widgets drawn with Dear ImGui: panels, images, sliders and text of every shown
// object (shown_widgets.h) in hierarchy order, buttons lit under the pointer or, while the keys
// and pad work the widgets, the focused one lit and outlined, so a player sees where Return goes.

#include <imgui.h>

namespace lurk {

class ImGuiFonts;
class Input;
class Scene;
class SceneObject;

// `focused` is the widget focus's (null: none); `screenHeight` turns the widgets' bottom-left
// origin into ImGui's top-left one.
void drawWidgets(ImDrawList& list, ImGuiFonts& fonts, const Scene& scene, const Input& input, const SceneObject* focused,
                 float screenHeight);

}  // namespace lurk
