#include <algorithm>
#include <cmath>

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

ScreenRect RectTransform::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* rect = t->object().getComponent<RectTransform>()) return rect->screenRect();
    }
    return {{0.0f, 0.0f}, app().screenSize()};
}

ScreenRect RectTransform::screenRect() const {
    const ScreenRect parent = parentRect();
    const vec2 span = parent.size();
    const vec2 lowAnchor = parent.min + anchorMin * span;
    const vec2 highAnchor = parent.min + anchorMax * span;
    const vec2 size = (highAnchor - lowAnchor) + sizeDelta;
    // The pivot sits at the anchors' pivot-weighted point, moved by the anchored position.
    const vec2 pivotPoint = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
    ScreenRect rect;
    rect.min = pivotPoint - size * pivot;
    rect.max = rect.min + size;
    return rect;
}

vec2 RectTransform::screenToLocal(vec2 screenPoint) const {
    const ScreenRect rect = screenRect();
    const vec2 pivotPoint = rect.min + rect.size() * pivot;
    return screenPoint - pivotPoint;
}

void Text::describe(Describe<Text>& d) {
    d.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
}

void Image::describe(Describe<Image>& d) {
    d.field("color", &Image::color).field("sprite", &Image::sprite).property("fillAmount", &Image::setFillAmount);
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
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    float v = std::clamp(value, low, high);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::onCreate() { value_ = fit(value_); }

void Slider::setValueWithoutNotify(float value) { value_ = fit(value); }

void Slider::setValue(float value) {
    const float fitted = fit(value);
    if (fitted == value_) return;
    value_ = fitted;
    onValueChanged.invoke(value_);
}

void Button::describe(Describe<Button>& d) {
    d.field("interactable", &Button::interactable).field("onClick", &Button::onClick).method("Click", &Button::click);
}

void Button::click() {
    if (interactable && isActiveAndEnabled()) onClick.invoke();
}

void Panel::describe(Describe<Panel>& d) { d.field("color", &Panel::color); }

}  // namespace lurk
