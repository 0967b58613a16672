#include "engine/ui/imgui_screen.h"

#include <algorithm>

#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/app/window.h"
#include "engine/core/engine.h"
#include "engine/ui/imgui_text.h"

namespace lurk {

namespace {

// How a button shows that the pointer is over it, pressed on it, or that it cannot be used.
constexpr float kHoverBrighten = 1.25f;
constexpr float kPressedDarken = 0.8f;
constexpr float kDisabledDim = 0.5f;
constexpr float kBoxPadding = 4.0f;

const vec4 kSliderTrack{0.2f, 0.2f, 0.22f, 0.9f};
const vec4 kSliderFill{0.6f, 0.05f, 0.05f, 1.0f};
const vec4 kSliderKnob{0.85f, 0.85f, 0.85f, 1.0f};
// The stand-in advert: a dark screen over the game that names the advert shown.
const vec4 kAdvertBackdrop{0.05f, 0.05f, 0.08f, 0.92f};
constexpr int kAdvertFontSize = 32;

ImU32 colour(vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

template <class T>
T* enabled(const SceneObject& object) {
    T* component = object.getComponent<T>();
    return component && component->isActiveAndEnabled() ? component : nullptr;
}

// The colour a button's own image and text are multiplied by.
vec4 buttonTint(const Button* button, bool hovered, bool pressed) {
    if (!button) return vec4(1.0f);
    if (!button->interactable) return vec4(kDisabledDim, kDisabledDim, kDisabledDim, kDisabledDim);
    if (hovered && pressed) return vec4(kPressedDarken, kPressedDarken, kPressedDarken, 1.0f);
    if (hovered) return vec4(kHoverBrighten, kHoverBrighten, kHoverBrighten, 1.0f);
    return vec4(1.0f);
}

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
    fonts_ = std::make_unique<ImGuiFonts>([this](const std::string& line) { engine_.log().write(line); });
    drawing_ = engine_.addStageHook(FrameStage::Gui, [this](float) { drawFrame(); });
}

ImGuiScreen::~ImGuiScreen() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiScreen::toScreen(const ScreenRect& rect, ImVec2& min, ImVec2& max) const {
    const float height = engine_.app().screenSize().y;
    min = ImVec2(rect.min.x, height - rect.max.y);
    max = ImVec2(rect.max.x, height - rect.min.y);
}

void ImGuiScreen::drawFrame() {
    if (fonts_->rebuildIfWanted()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    // Widgets first, beneath what the GUI pass drew this frame.
    ImDrawList& widgets = *ImGui::GetBackgroundDrawList();
    for (SceneObject* root : engine_.scene().roots()) drawWidgets(widgets, *root);
    ImDrawList& pass = *ImGui::GetForegroundDrawList();
    for (const GuiCommand& command : engine_.gui().commands()) drawCommand(pass, command);
    drawAdvertPlaceholder(pass);

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiScreen::drawWidgets(ImDrawList& list, SceneObject& object) {
    if (!object.activeInHierarchy()) return;
    if (const RectTransform* rect = enabled<RectTransform>(object)) {
        ImVec2 min, max;
        toScreen(rect->screenRect(), min, max);
        const bool hovered = rect->screenRect().contains(engine_.input().pointerPosition());
        const vec4 tint = buttonTint(enabled<Button>(object), hovered, engine_.input().pointerHeld());

        if (const Panel* panel = enabled<Panel>(object)) {
            list.AddRectFilled(min, max, colour(panel->color));
        }
        if (const Image* image = enabled<Image>(object)) {
            // Filled from the left: a loading bar at 0.4 shows its left 40 %.
            const ImVec2 filled(min.x + (max.x - min.x) * image->fillAmount(), max.y);
            if (image->fillAmount() > 0.0f) list.AddRectFilled(min, filled, colour(image->color * tint));
        }
        if (const Slider* slider = enabled<Slider>(object)) {
            drawSlider(list, min, max, *slider);
        }
        if (const Text* text = enabled<Text>(object)) {
            const int size = std::max(1, text->fontSize);
            drawTextInRect(list, *fonts_->face("", FontStyle::Normal, size), static_cast<float>(size), min, max,
                           text->text, TextAnchor::MiddleCenter, true, colour(text->color * tint));
        }
    }
    for (Transform* child : object.transform().children()) drawWidgets(list, child->object());
}

void ImGuiScreen::drawAdvertPlaceholder(ImDrawList& list) {
    const std::string kind = engine_.ads().overlay();
    if (kind.empty()) return;
    const vec2 screen = engine_.app().screenSize();
    list.AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), colour(kAdvertBackdrop));
    ImFont& font = *fonts_->face("", FontStyle::Bold, kAdvertFontSize);
    const bool consent = kind == "consent";
    const std::string title = consent ? "Consent: terms and privacy" : "Advertisement (" + kind + ")";
    drawTextInRect(list, font, kAdvertFontSize, ImVec2(0, 0), ImVec2(screen.x, screen.y * 0.5f), title,
                   TextAnchor::LowerCenter, false, colour(vec4(1.0f)));
    if (!consent) return;
    // The stand-in's dialog has one answer: a close button under the title.
    const ScreenRect close{{screen.x * 0.5f - 100.0f, screen.y * 0.5f - 100.0f}, {screen.x * 0.5f + 100.0f, screen.y * 0.5f - 40.0f}};
    ImVec2 min, max;
    toScreen(close, min, max);
    list.AddRectFilled(min, max, colour(kSliderTrack));
    drawTextInRect(list, font, kAdvertFontSize, min, max, "Close", TextAnchor::MiddleCenter, false, colour(vec4(1.0f)));
    if (engine_.input().pointerWentUp() && close.contains(engine_.input().pointerPosition())) engine_.ads().closeConsentDialog();
}

void ImGuiScreen::drawSlider(ImDrawList& list, ImVec2 min, ImVec2 max, const Slider& slider) {
    const float span = slider.maxValue - slider.minValue;
    const float at = span != 0.0f ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
    const float height = max.y - min.y;
    const float middle = (min.y + max.y) * 0.5f;
    const float knob = height * 0.5f;  // half the knob's side
    const float x = min.x + knob + (max.x - min.x - 2.0f * knob) * at;
    list.AddRectFilled(ImVec2(min.x, middle - height / 6.0f), ImVec2(max.x, middle + height / 6.0f), colour(kSliderTrack));
    list.AddRectFilled(ImVec2(min.x, middle - height / 6.0f), ImVec2(x, middle + height / 6.0f), colour(kSliderFill));
    list.AddRectFilled(ImVec2(x - knob, min.y), ImVec2(x + knob, max.y), colour(kSliderKnob));
}

void ImGuiScreen::drawCommand(ImDrawList& list, const GuiCommand& command) {
    const GuiStyle& style = command.style;
    const GuiStyleState& state = command.pressed ? style.active : command.hovered ? style.hover : style.normal;
    const ImVec2 min(command.rect.x, command.rect.y);
    const ImVec2 max(min.x + command.rect.width, min.y + command.rect.height);
    if (state.background.a > 0.0f) list.AddRectFilled(min, max, colour(state.background * command.tint));
    const float padding = command.kind == GuiCommand::Kind::Label ? 0.0f : kBoxPadding;
    const int size = style.fontSize > 0 ? style.fontSize : Gui::kDefaultFontSize;
    drawTextInRect(list, *fonts_->face(style.font, style.fontStyle, size), static_cast<float>(size),
                   ImVec2(min.x + padding, min.y + padding), ImVec2(max.x - padding, max.y - padding), command.text,
                   style.alignment, style.wordWrap, colour(state.textColor * command.tint));
}

}  // namespace lurk
