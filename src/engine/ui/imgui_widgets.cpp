#include "engine/ui/imgui_widgets.h"

#include <algorithm>

#include "engine/ui/imgui_colour.h"
#include "engine/ui/imgui_fonts.h"
#include "engine/ui/imgui_text.h"
#include "engine/ui/shown_widgets.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace lurk {

namespace {

// How a button shows that it is lit (under the pointer, or focused), pressed, or that it cannot
// be used.
constexpr float kLitBrighten = 1.25f;
constexpr float kPressedDarken = 0.8f;
constexpr float kDisabledDim = 0.5f;

const vec4 kSliderTrack{0.2f, 0.2f, 0.22f, 0.9f};
const vec4 kSliderFill{0.6f, 0.05f, 0.05f, 1.0f};
const vec4 kSliderKnob{0.85f, 0.85f, 0.85f, 1.0f};
const vec4 kSliderKnobLit{1.0f, 1.0f, 1.0f, 1.0f};
// The focus outline: thin and warm, a little outside the widget so it never hides its edge.
const vec4 kFocusOutline{1.0f, 0.85f, 0.55f, 0.95f};
constexpr float kFocusOutlineWidth = 2.0f;
constexpr float kFocusOutlineGap = 3.0f;

template <class T>
const T* enabled(const SceneObject& object) {
    const T* component = object.getComponent<T>();
    return component && component->isActiveAndEnabled() ? component : nullptr;
}

// The colour a button's own image and text are multiplied by.
vec4 buttonTint(const Button* button, bool lit, bool pressed) {
    if (!button) return vec4(1.0f);
    if (!button->interactable) return vec4(kDisabledDim, kDisabledDim, kDisabledDim, kDisabledDim);
    if (pressed) return vec4(kPressedDarken, kPressedDarken, kPressedDarken, 1.0f);
    if (lit) return vec4(kLitBrighten, kLitBrighten, kLitBrighten, 1.0f);
    return vec4(1.0f);
}

void drawSlider(ImDrawList& list, ImVec2 min, ImVec2 max, const Slider& slider, bool lit) {
    const float span = slider.maxValue - slider.minValue;
    const float at = span != 0.0f ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
    const float height = max.y - min.y;
    const float middle = (min.y + max.y) * 0.5f;
    const float knob = height * 0.5f;  // half the knob's side
    const float x = min.x + knob + (max.x - min.x - 2.0f * knob) * at;
    list.AddRectFilled(ImVec2(min.x, middle - height / 6.0f), ImVec2(max.x, middle + height / 6.0f), imguiColour(kSliderTrack));
    list.AddRectFilled(ImVec2(min.x, middle - height / 6.0f), ImVec2(x, middle + height / 6.0f), imguiColour(kSliderFill));
    list.AddRectFilled(ImVec2(x - knob, min.y), ImVec2(x + knob, max.y), imguiColour(lit ? kSliderKnobLit : kSliderKnob));
}

}  // namespace

void drawWidgets(ImDrawList& list, ImGuiFonts& fonts, const Scene& scene, const Input& input, const SceneObject* focused,
                 float screenHeight) {
    // On a touch screen the finger is the pointer; an outline would only mark the first button.
    const bool showFocus = focused && !input.touchMode();
    forEachShownObject(scene, input.touchMode(), [&](SceneObject& object, int) {
        const RectTransform* rect = enabled<RectTransform>(object);
        if (!rect) return;
        const ScreenRect area = rect->screenRect();
        const ImVec2 min(area.min.x, screenHeight - area.max.y);
        const ImVec2 max(area.max.x, screenHeight - area.min.y);
        const bool hovered = area.contains(input.pointerPosition());
        const bool isFocused = showFocus && &object == focused;
        const bool lit = showFocus ? isFocused : hovered;
        const vec4 tint = buttonTint(enabled<Button>(object), lit, hovered && input.pointerHeld());

        if (const Panel* panel = enabled<Panel>(object)) {
            list.AddRectFilled(min, max, imguiColour(panel->color));
        }
        if (const Image* image = enabled<Image>(object)) {
            // Filled from the left: a loading bar at 0.4 shows its left 40 %.
            const ImVec2 filled(min.x + (max.x - min.x) * image->fillAmount(), max.y);
            if (image->fillAmount() > 0.0f) list.AddRectFilled(min, filled, imguiColour(image->color * tint));
        }
        if (const Slider* slider = enabled<Slider>(object)) {
            drawSlider(list, min, max, *slider, lit);
        }
        if (const Text* text = enabled<Text>(object)) {
            const int size = text->screenFontSize();
            drawTextInRect(list, *fonts.face("", FontStyle::Normal, size), static_cast<float>(size), min, max, text->text,
                           TextAnchor::MiddleCenter, true, imguiColour(text->color * tint));
        }
        if (isFocused) {
            const ImVec2 gap(kFocusOutlineGap, kFocusOutlineGap);
            list.AddRect(ImVec2(min.x - gap.x, min.y - gap.y), ImVec2(max.x + gap.x, max.y + gap.y), imguiColour(kFocusOutline), 0.0f,
                         0, kFocusOutlineWidth);
        }
    });
}

}  // namespace lurk
