/*
 * Holds the layout and state behind the on-screen widgets: where each rectangle falls, how large
 * its text is, and what its slider, image and button values may be. Rectangles are solved from the
 * topmost RectTransform down in canvas units, and one scale, chosen at that top, turns the result
 * into screen pixels for drawing, pointer tests and font sizes. Slider and button changes leave
 * through their event fields, while the describe functions bind fields and methods to names.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/asset_name.h"
#include "engine/ui/widget_focus.h"
#include "platform/app.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace lurk {

void RectTransform::describe(Describe<RectTransform>& d) {
    d.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {

// A scaled text's size snaps to quarter octaves (each about 19 % above the one before): 28 sizes
// from 1 to 256 pixels, too close to read as a change of style.
int snapFontSize(float size) {
    // The floor of 1 keeps the logarithm at zero or above. For example, 36 gives 20.68 quarter
    // octaves, rounds to 21, and comes back as 38 pixels.
    const float quarterOctaves = std::round(4.0f * std::log2(std::max(size, 1.0f)));
    return std::max(1, static_cast<int>(std::round(std::exp2(quarterOctaves / 4.0f))));
}

}  // namespace

// Must stay paired with onDisable, because the widget focus keeps a running count rather than a
// list.
void RectTransform::onEnable() { scene().engine().widgetFocus().noteRectTransform(true); }

void RectTransform::onDisable() { scene().engine().widgetFocus().noteRectTransform(false); }

// Recurses to the nearest ancestor that has a RectTransform, passing over objects without one.
// Only the topmost call writes `scale`, so a CanvasScaler on a nested rectangle has no effect.
ScreenRect RectTransform::canvasRect(float& scale) const {
    const RectTransform* above = nullptr;
    for (Transform* t = transform().parent(); t && !above; t = t->parent()) above = t->object().getComponent<RectTransform>();
    ScreenRect parent;
    if (above) {
        parent = above->canvasRect(scale);
    } else {
        const vec2 screen = app().screenSize();
        const CanvasScaler* scaler = object().getComponent<CanvasScaler>();
        scale = scaler && scaler->enabled() ? scaler->scaleFor(screen) : 1.0f;
        // Dividing by the scale gives the root its size in canvas units: a 1920x1080 screen at
        // scale 1.5 is 1280x720.
        parent = {{0.0f, 0.0f}, screen / scale};
    }
    const vec2 span = parent.size();
    const vec2 lowAnchor = parent.min + anchorMin * span;
    const vec2 highAnchor = parent.min + anchorMax * span;
    // With equal anchors the size is just sizeDelta; with anchors 0 and 1 it is the parent's span
    // plus sizeDelta, so -20 leaves the widget 20 units smaller.
    const vec2 size = (highAnchor - lowAnchor) + sizeDelta;
    // The pivot sits at the anchors' pivot-weighted point, moved by the anchored position.
    const vec2 pivotPoint = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
    ScreenRect rect;
    rect.min = pivotPoint - size * pivot;
    rect.max = rect.min + size;
    return rect;
}

ScreenRect RectTransform::screenRect() const {
    float scale = 1.0f;
    const ScreenRect rect = canvasRect(scale);
    return {rect.min * scale, rect.max * scale};
}

float RectTransform::canvasScale() const {
    float scale = 1.0f;
    canvasRect(scale);
    return scale;
}

void CanvasScaler::describe(Describe<CanvasScaler>& d) {
    d.positiveField("referenceResolution", &CanvasScaler::referenceResolution);
}

float CanvasScaler::scaleFor(vec2 screen) const {
    // The smaller ratio lets the whole reference area fit: 1600x1080 against 1280x720 gives 1.25,
    // not 1.5.
    const float scale = std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Callers divide by this, so a zero-sized screen falls back to 1.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

vec2 RectTransform::screenToLocal(vec2 screenPoint) const {
    const ScreenRect rect = screenRect();
    const vec2 pivotPoint = rect.min + rect.size() * pivot;
    // The offset is in screen pixels, not canvas units.
    return screenPoint - pivotPoint;
}

void Text::describe(Describe<Text>& d) {
    d.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
}

int Text::screenFontSize() const {
    const RectTransform* rect = object().getComponent<RectTransform>();
    const float scale = rect ? rect->canvasScale() : 1.0f;
    // An unscaled canvas keeps the exact font size; otherwise 16 at scale 1.5 becomes 23 rather
    // than 24.
    return scale == 1.0f ? std::max(1, fontSize) : snapFontSize(static_cast<float>(fontSize) * scale);
}

void Image::describe(Describe<Image>& d) {
    d.field("color", &Image::color).field("sprite", &Image::sprite).property("fillAmount", &Image::setFillAmount);
}

void Image::checkContent(std::vector<std::string>& problems) const {
    if (const std::string problem = textureNameProblem(sprite); !problem.empty()) {
        problems.push_back("Image.sprite: " + problem);
    }
}

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Slider::describe(Describe<Slider>& d) {
    d.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("onValueChanged", &Slider::onValueChanged)
        .property("value", &Slider::setValueWithoutNotify)
        .method("SetValue", &Slider::setValue);
}

float Slider::fit(float value) const {
    // std::clamp needs ordered bounds, so a slider running from 10 to 0 is still held within 0 to
    // 10.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    float v = std::clamp(value, low, high);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::onCreate() { value_ = fit(value_); }

void Slider::setValueWithoutNotify(float value) { value_ = fit(value); }

void Slider::setValue(float value) {
    const float fitted = fit(value);
    // Compared after fitting, so a whole-number slider at 3 given 3.4 stays silent. The value is
    // stored before the event, so a listener that sets the same value again stops here.
    if (fitted == value_) return;
    value_ = fitted;
    onValueChanged.invoke(value_);
}

void Button::describe(Describe<Button>& d) {
    d.field("interactable", &Button::interactable)
        .field("cancel", &Button::cancel)
        .field("onClick", &Button::onClick)
        .method("Click", &Button::click);
}

void Button::click() {
    if (interactable && isActiveAndEnabled()) onClick.invoke();
}

void Panel::describe(Describe<Panel>& d) { d.field("color", &Panel::color); }

}  // namespace lurk
