/*
 * Turns pointer drags on a base image into two virtual axes. The axes exist from onEnable to
 * onDisable under the content names, and the images are looked up at the first frame. A press
 * counts as a drag, so the stick answers at the first touch; a release zeroes the vector and
 * publishes it, or the axes would keep their last deflection.
 */
#include "player/JoystickControll.h"

#include "platform/scene.h"

namespace lurk {

void JoystickControll::describe(Describe<JoystickControll>& d) {
    d.field("horizontalAxisName", &JoystickControll::horizontalAxisName)
        .field("verticalAxisName", &JoystickControll::verticalAxisName);
}

void JoystickControll::onEnable() {
    m_VerticalVirtualAxis = input().registerVirtualAxis(verticalAxisName);
    m_HorizontalVirtualAxis = input().registerVirtualAxis(horizontalAxisName);
}

void JoystickControll::onDisable() {
    input().unregisterVirtualAxis(verticalAxisName);
    input().unregisterVirtualAxis(horizontalAxisName);
}

void JoystickControll::onFirstFrame() {
    joystickBorder = object().getComponent<Image>();
    if (transform().childCount() > 0) joystickCircle = transform().child(0).object().getComponent<Image>();
}

void JoystickControll::OnPointerDown(const PointerEvent& event) { OnDrag(event); }

void JoystickControll::OnDrag(const PointerEvent& event) {
    const auto* base = object().getComponent<RectTransform>();
    if (base) {
        const vec2 size = base->size();
        const vec2 local = base->screenToLocal(event.position);
        // With a 200 by 200 base, a local point of (50, 0) gives 0.25 and puts the knob at 25. A
        // point of (200, 200) gives (1, 1), which is shortened to about (0.71, 0.71). A zero-sized
        // side yields 0 instead of a division by zero.
        inputVector = {size.x != 0.0f ? local.x / size.x : 0.0f, size.y != 0.0f ? local.y / size.y : 0.0f};
        if (glm::length(inputVector) > 1.0f) inputVector = glm::normalize(inputVector);
        if (joystickCircle) {
            if (auto* knob = joystickCircle->object().getComponent<RectTransform>()) {
                knob->anchoredPosition = {inputVector.x * size.x / 2.0f, inputVector.y * size.y / 2.0f};
            }
        }
    }
    publish();
}

void JoystickControll::OnPointerUp(const PointerEvent&) {
    inputVector = {0.0f, 0.0f};
    publish();
    if (joystickCircle) {
        if (auto* knob = joystickCircle->object().getComponent<RectTransform>()) knob->anchoredPosition = {0.0f, 0.0f};
    }
}

void JoystickControll::publish() {
    if (m_HorizontalVirtualAxis) m_HorizontalVirtualAxis->update(inputVector.x);
    if (m_VerticalVirtualAxis) m_VerticalVirtualAxis->update(inputVector.y);
}

}  // namespace lurk
