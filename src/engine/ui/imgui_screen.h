#pragma once
// The screen in a window: each frame, after the game's GUI pass, Dear ImGui draws the scene's
// widgets (imgui_widgets.h: panels, images, sliders, text, buttons, the focus outline) in
// hierarchy order and then what the pass recorded (labels, boxes, buttons in their styles and
// tint), over the rendered scene.

#include <memory>

#include <imgui.h>

#include "engine/ui/imgui_fonts.h"
#include "platform/gui.h"
#include "platform/ui.h"

namespace lurk {

class Engine;
class Window;

class ImGuiScreen {
public:
    // Needs the window's GL context current; hooks itself into the engine's GUI stage for as
    // long as it lives.
    ImGuiScreen(Engine& engine, Window& window);
    ~ImGuiScreen();
    ImGuiScreen(const ImGuiScreen&) = delete;
    ImGuiScreen& operator=(const ImGuiScreen&) = delete;

private:
    void drawFrame();
    void drawCommand(ImDrawList& list, const GuiCommand& command);
    // In place of a real advert, while the ads service says one is on screen.
    void drawAdvertPlaceholder(ImDrawList& list);
    // A widget rectangle (origin bottom left) in ImGui's screen space (origin top left).
    void toScreen(const ScreenRect& rect, ImVec2& min, ImVec2& max) const;

    Engine& engine_;
    std::unique_ptr<ImGuiFonts> fonts_;
    std::shared_ptr<const void> drawing_;  // the GUI stage hook; it goes with this screen
};

}  // namespace lurk
