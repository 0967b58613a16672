/*
 * Records an immediate-mode GUI as a list of commands and answers button clicks while recording.
 * beginPass starts a pass by storing the pointer's state and emptying the list; the widget calls
 * then append to it, and button compares its rectangle with that stored state. The built-in styles
 * and the readers for named style values serve the same widgets.
 */
#include "platform/gui.h"

#include "engine/core/plain_name.h"

namespace lurk {

// An empty result means no problem. An empty name passes as well, since ImGuiFonts draws it with
// its default font.
std::string fontNameProblem(const std::string& font) {
    if (font.empty() || isPlainName(font)) return {};
    return describeJson(font) + " is not a font name (letters, digits, _ and -)";
}

void FieldCodec<FontStyle>::read(const Json& j, FontStyle& out, ContentReader& r) {
    static const std::pair<const char*, FontStyle> kNames[] = {
        {"normal", FontStyle::Normal}, {"bold", FontStyle::Bold},
        {"italic", FontStyle::Italic}, {"boldAndItalic", FontStyle::BoldAndItalic},
    };
    readNamedValue(j, kNames, out, r);
}

void FieldCodec<TextAnchor>::read(const Json& j, TextAnchor& out, ContentReader& r) {
    static const std::pair<const char*, TextAnchor> kNames[] = {
        {"upperLeft", TextAnchor::UpperLeft},     {"upperCenter", TextAnchor::UpperCenter},
        {"upperRight", TextAnchor::UpperRight},   {"middleLeft", TextAnchor::MiddleLeft},
        {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
        {"lowerLeft", TextAnchor::LowerLeft},     {"lowerCenter", TextAnchor::LowerCenter},
        {"lowerRight", TextAnchor::LowerRight},
    };
    readNamedValue(j, kNames, out, r);
}

const GuiStyle& Gui::labelStyle() {
    static const GuiStyle style;
    return style;
}

const GuiStyle& Gui::boxStyle() {
    static const GuiStyle style = [] {
        GuiStyle s;
        s.alignment = TextAnchor::UpperCenter;
        // One background for all three states, so a box looks the same under the pointer.
        s.normal.background = s.hover.background = s.active.background = vec4(0.0f, 0.0f, 0.0f, 0.6f);
        return s;
    }();
    return style;
}

const GuiStyle& Gui::buttonStyle() {
    static const GuiStyle style = [] {
        GuiStyle s;
        s.alignment = TextAnchor::MiddleCenter;
        s.normal.background = vec4(0.15f, 0.15f, 0.15f, 0.85f);
        s.hover.background = vec4(0.25f, 0.25f, 0.25f, 0.9f);
        s.active.background = vec4(0.4f, 0.4f, 0.4f, 0.95f);
        s.hover.textColor = vec4(1.0f, 1.0f, 0.8f, 1.0f);
        return s;
    }();
    return style;
}

void Gui::beginPass(vec2 screenSize, vec2 pointer, bool pointerHeld, bool pointerWentDown, bool pointerWentUp) {
    screenSize_ = screenSize;
    pointer_ = pointer;
    // Kept from pass to pass until the next press, because the release usually comes in a later
    // pass and button needs to know where the press began.
    if (pointerWentDown) pressedAt_ = pointer;
    pointerHeld_ = pointerHeld;
    pointerWentUp_ = pointerWentUp;
    // White leaves colours unchanged, so a tint set in one pass does not carry over into the next.
    color = vec4(1.0f);
    commands_.clear();
}

// The tint is taken at the time of the call, so changing color affects only later widgets. Use the
// returned reference before the next add, which may move the commands.
GuiCommand& Gui::add(GuiCommand::Kind kind, const GuiRect& rect, const std::string& text, const GuiStyle& style) {
    GuiCommand& command = commands_.emplace_back();
    command.kind = kind;
    command.rect = rect;
    command.text = text;
    command.style = style;
    command.tint = color;
    return command;
}

void Gui::label(const GuiRect& rect, const std::string& text, const GuiStyle& style) {
    add(GuiCommand::Kind::Label, rect, text, style);
}

void Gui::box(const GuiRect& rect, const std::string& text, const GuiStyle& style) {
    add(GuiCommand::Kind::Box, rect, text, style);
}

// True only in the pass where the pointer is released, and only if press and release both fall
// inside rect. Pressing inside, sliding off and letting go gives false; sliding back before
// letting go gives true. While held outside, the button still counts as pressed but not as
// hovered. A press and release within one pass also clicks.
bool Gui::button(const GuiRect& rect, const std::string& text, const GuiStyle& style) {
    GuiCommand& command = add(GuiCommand::Kind::Button, rect, text, style);
    const bool pressedHere = rect.contains(pressedAt_);
    command.hovered = rect.contains(pointer_);
    command.pressed = pointerHeld_ && pressedHere;
    return pointerWentUp_ && pressedHere && command.hovered;
}

}  // namespace lurk
