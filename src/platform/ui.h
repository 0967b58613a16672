#pragma once
// Widgets: rectangles laid out on the screen, text, images, sliders, buttons and panels. They hold
// exact state here; the window draws them and routes pointer events to them.

#include <string>

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace lurk {

struct ScreenRect {
    vec2 min{0.0f};  // pixels, origin bottom left
    vec2 max{0.0f};
    vec2 size() const { return max - min; }
    bool contains(vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A pointer (touch or mouse) event on a widget.
struct PointerEvent {
    vec2 position{0.0f};  // screen pixels, origin bottom left
    vec2 delta{0.0f};     // since the last event of this pointer
    int pointerId = 0;
};

// A widget component that answers pointer events; the event system hit-tests its rectangle.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual void pointerDown(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    virtual void pointerUp(const PointerEvent&) {}
    virtual void click(const PointerEvent&) {}
};

// Where a widget sits: anchors in its parent's rectangle (the screen for a top widget), a pivot,
// an offset from the anchors and a size added to the anchors' span. Under a CanvasScaler these
// are canvas pixels, which screenRect turns into screen pixels.
class RectTransform : public Component {
public:
    static void describe(Describe<RectTransform>& d);

    vec2 anchorMin{0.5f, 0.5f};
    vec2 anchorMax{0.5f, 0.5f};
    vec2 pivot{0.5f, 0.5f};
    vec2 anchoredPosition{0.0f};
    vec2 sizeDelta{100.0f, 100.0f};

    void onEnable() override;
    void onDisable() override;

    ScreenRect screenRect() const;
    vec2 size() const { return screenRect().size(); }
    // Screen pixels per canvas pixel: its top widget's CanvasScaler's scale, else 1.
    float canvasScale() const;
    // The screen point relative to this rectangle's pivot, in pixels.
    vec2 screenToLocal(vec2 screenPoint) const;

private:
    // The rectangle in canvas pixels, and the canvas's scale.
    ScreenRect canvasRect(float& scale) const;
};

// On a top widget (one with no widget above it): lays its widgets out as if the screen held
// `referenceResolution`, scaled by s = min(width / reference width, height / reference height).
// The canvas they are laid out on is the screen divided by s, so the reference size fits on it
// both ways and a full-screen widget still fills the screen.
class CanvasScaler : public Component {
public:
    static void describe(Describe<CanvasScaler>& d);
    vec2 referenceResolution{1280.0f, 720.0f};  // content: above 0 both ways

    // Screen pixels per canvas pixel on a screen of `screen` pixels (1 on an empty screen).
    float scaleFor(vec2 screen) const;
};

class Text : public Component {
public:
    static void describe(Describe<Text>& d);
    std::string text;
    vec4 color{1.0f};
    int fontSize = 14;

    // The pixel size it is drawn at: fontSize times its canvas's scale, at least 1. A scaled size
    // snaps to quarter octaves, so a window being resized does not ask the font atlas for every
    // size in between.
    int screenFontSize() const;
};

class Image : public Component {
public:
    static void describe(Describe<Image>& d);
    vec4 color{1.0f};
    std::string sprite;  // a texture name; empty draws a plain rectangle

    void checkContent(std::vector<std::string>& problems) const override;
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // held within 0..1

private:
    float fillAmount_ = 1.0f;
};

class Slider : public Component {
public:
    static void describe(Describe<Slider>& d);
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    ActionList onValueChanged;  // called with the new value

    float value() const { return value_; }
    // Clamps to the range (and rounds for whole numbers); a change calls onValueChanged.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    void onCreate() override;

private:
    float fit(float value) const;
    float value_ = 0.0f;
};

class Button : public Component {
public:
    static void describe(Describe<Button>& d);
    bool interactable = true;
    // What pad B and Backspace click among the widgets the keys and pad work (a "Back").
    bool cancel = false;
    ActionList onClick;

    // A click: calls onClick if the button is interactable and on.
    void click();
};

// A plain rectangle that groups widgets.
class Panel : public Component {
public:
    static void describe(Describe<Panel>& d);
    vec4 color{0.0f, 0.0f, 0.0f, 0.6f};
};

}  // namespace lurk
