#pragma once
// The immediate-mode GUI pass: during onGui a component draws labels, boxes and buttons in screen
// rectangles (pixels, origin top left) with a text style. The pass keeps what was drawn as a list
// of commands; a window draws the list, and a headless run lets tests read it.

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/registry.h"

namespace lurk {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// "normal", "bold", "italic", "boldAndItalic".
template <>
struct FieldCodec<FontStyle> {
    static void read(const Json& j, FontStyle& out, ContentReader& r);
};
// "upperLeft", "middleCenter", "lowerRight"...
template <>
struct FieldCodec<TextAnchor> {
    static void read(const Json& j, TextAnchor& out, ContentReader& r);
};

// Pixels, origin at the top left of the screen.
struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool contains(vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    bool operator==(const GuiRect&) const = default;
};

// The look of one state of a control.
struct GuiStyleState {
    vec4 textColor{1.0f};
    vec4 background{0.0f};  // alpha 0 draws no background
};

struct GuiStyle {
    std::string font;  // a font of the fonts folder ("DejaVuSans"); empty: the default font
    int fontSize = 0;  // pixels; 0: the default size
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    GuiStyleState normal;
    GuiStyleState hover;   // the pointer is over it
    GuiStyleState active;  // the pointer is pressed on it
};

// What is wrong with a font name from content, for `lurk check`: empty for the default font ("")
// or a name the fonts folder can hold (letters, digits, '_' and '-', as the GUI looks fonts up);
// else "\"../x\" is not a font name (...)".
std::string fontNameProblem(const std::string& font);

// One thing drawn in the pass, in drawing order.
struct GuiCommand {
    enum class Kind { Label, Box, Button };
    Kind kind = Kind::Label;
    GuiRect rect;
    std::string text;
    GuiStyle style;
    vec4 tint{1.0f};  // the pass's colour when it was drawn
    bool hovered = false;
    bool pressed = false;
};

class Gui {
public:
    static constexpr int kDefaultFontSize = 14;

    // The screen of this pass, pixels.
    float screenWidth() const { return screenSize_.x; }
    float screenHeight() const { return screenSize_.y; }

    // The tint of everything drawn after it is set; every pass starts white.
    vec4 color{1.0f};

    void label(const GuiRect& rect, const std::string& text, const GuiStyle& style = labelStyle());
    void box(const GuiRect& rect, const std::string& text, const GuiStyle& style = boxStyle());
    // True in the pass in which a press that began inside the rectangle is released inside it.
    bool button(const GuiRect& rect, const std::string& text, const GuiStyle& style = buttonStyle());

    // The default styles: white text; a box and a button with a dark background, centred text.
    static const GuiStyle& labelStyle();
    static const GuiStyle& boxStyle();
    static const GuiStyle& buttonStyle();

    // What this pass drew (the last pass's until the next one begins).
    const std::vector<GuiCommand>& commands() const { return commands_; }

private:
    // Engine side, through EngineSide (engine/core/engine_side.h).
    friend class EngineSide;
    // Starts a pass. The pointer is in pixels with the origin at the top left.
    void beginPass(vec2 screenSize, vec2 pointer, bool pointerHeld, bool pointerWentDown, bool pointerWentUp);

    GuiCommand& add(GuiCommand::Kind kind, const GuiRect& rect, const std::string& text, const GuiStyle& style);

    vec2 screenSize_{0.0f};
    vec2 pointer_{0.0f};
    vec2 pressedAt_{0.0f};  // where the pointer went down
    bool pointerHeld_ = false;
    bool pointerWentUp_ = false;
    std::vector<GuiCommand> commands_;
};

}  // namespace lurk
