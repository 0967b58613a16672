#include "engine/ui/imgui_screen.h"

#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/app/window.h"
#include "engine/core/engine.h"
#include "engine/ui/imgui_colour.h"
#include "engine/ui/imgui_text.h"
#include "engine/ui/imgui_widgets.h"
#include "engine/ui/widget_focus.h"

namespace lurk {

namespace {

// Space between the edge of a box or button and its text; labels have none.
constexpr float kBoxPadding = 4.0f;

// The stand-in advert: a dark screen over the game that names the advert shown.
const vec4 kAdvertBackdrop{0.05f, 0.05f, 0.08f, 0.92f};
const vec4 kAdvertButton{0.2f, 0.2f, 0.22f, 0.9f};
constexpr int kAdvertFontSize = 32;

}  // namespace

ImGuiScreen::ImGuiScreen(Engine& engine, Window& window) : engine_(engine) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no ImGui windows, nothing to remember
    io.LogFilename = nullptr;
    // The pointer's look belongs to the game's cursor control.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Made after the context, because its constructor fills the atlas it gets from ImGui::GetIO().
    fonts_ = std::make_unique<ImGuiFonts>([this](const std::string& line) { engine_.log().write(line); });
    // Hooked last, so drawFrame finds the back ends and fonts ready.
    drawing_ = engine_.addStageHook(FrameStage::Gui, [this](float) { drawFrame(); });
}

// Undoes the setup in reverse: the back ends keep their state in the ImGui context, so the context
// goes last.
ImGuiScreen::~ImGuiScreen() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Flipping y swaps the ends, so the top comes from rect.max.y: on a screen 600 high, y from 100 to
// 160 becomes 440 to 500.
void ImGuiScreen::toScreen(const ScreenRect& rect, ImVec2& min, ImVec2& max) const {
    const float height = engine_.app().screenSize().y;
    min = ImVec2(rect.min.x, height - rect.max.y);
    max = ImVec2(rect.max.x, height - rect.min.y);
}

void ImGuiScreen::drawFrame() {
    // Has to happen before NewFrame, since ImGui does not allow the atlas to change during a
    // frame. The texture is remade at once because the old one no longer matches the new glyph
    // positions.
    if (fonts_->rebuildIfWanted()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    // Widgets first, beneath what the GUI pass drew this frame.
    drawWidgets(*ImGui::GetBackgroundDrawList(), *fonts_, engine_.scene(), engine_.input(), engine_.widgetFocus().focusShown() ? engine_.widgetFocus().focused() : nullptr,
                engine_.app().screenSize().y);
    // The foreground list is drawn above the background list, which keeps the pass over the
    // widgets. Within this list later calls cover earlier ones, so the advert goes last.
    ImDrawList& pass = *ImGui::GetForegroundDrawList();
    for (const GuiCommand& command : engine_.gui().commands()) drawCommand(pass, command);
    drawAdvertPlaceholder(pass);

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiScreen::drawAdvertPlaceholder(ImDrawList& list) {
    const std::string kind = engine_.ads().overlay();
    if (kind.empty()) return;
    const vec2 screen = engine_.app().screenSize();
    list.AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), imguiColour(kAdvertBackdrop));
    // The face may be of another size until the atlas has this one, which is why the wanted size
    // is also passed when drawing.
    ImFont& font = *fonts_->face("", FontStyle::Bold, kAdvertFontSize);
    const bool consent = kind == "consent";
    const std::string title = consent ? "Consent: terms and privacy" : "Advertisement (" + kind + ")";
    // Bottom-aligned in the upper half of the screen, so the title sits just above the middle.
    drawTextInRect(list, font, kAdvertFontSize, ImVec2(0, 0), ImVec2(screen.x, screen.y * 0.5f), title,
                   TextAnchor::LowerCenter, false, imguiColour(vec4(1.0f)));
    if (!consent) return;
    // The stand-in's dialog has one answer: a close button under the title.
    const ScreenRect close{{screen.x * 0.5f - 100.0f, screen.y * 0.5f - 100.0f}, {screen.x * 0.5f + 100.0f, screen.y * 0.5f - 40.0f}};
    // The rectangle itself stays y-up, because the pointer is compared with it below; only the
    // drawing needs converting. On an 800x600 screen it spans x 300 to 500 and y 200 to 260, drawn
    // 340 to 400 from the top.
    ImVec2 min, max;
    toScreen(close, min, max);
    list.AddRectFilled(min, max, imguiColour(kAdvertButton));
    drawTextInRect(list, font, kAdvertFontSize, min, max, "Close", TextAnchor::MiddleCenter, false, imguiColour(vec4(1.0f)));
    if (engine_.input().pointerWentUp() && close.contains(engine_.input().pointerPosition())) engine_.ads().closeConsentDialog();
}

void ImGuiScreen::drawCommand(ImDrawList& list, const GuiCommand& command) {
    const GuiStyle& style = command.style;
    // Pressed wins over hovered, so a held button keeps its active look after the pointer slides
    // off.
    const GuiStyleState& state = command.pressed ? style.active : command.hovered ? style.hover : style.normal;
    const ImVec2 min(command.rect.x, command.rect.y);
    const ImVec2 max(min.x + command.rect.width, min.y + command.rect.height);
    if (state.background.a > 0.0f) list.AddRectFilled(min, max, imguiColour(state.background * command.tint));
    const float padding = command.kind == GuiCommand::Kind::Label ? 0.0f : kBoxPadding;
    // A font size of 0 or less means the default size.
    const int size = style.fontSize > 0 ? style.fontSize : Gui::kDefaultFontSize;
    drawTextInRect(list, *fonts_->face(style.font, style.fontStyle, size), static_cast<float>(size),
                   ImVec2(min.x + padding, min.y + padding), ImVec2(max.x - padding, max.y - padding), command.text,
                   style.alignment, style.wordWrap, imguiColour(state.textColor * command.tint));
}

}  // namespace lurk
