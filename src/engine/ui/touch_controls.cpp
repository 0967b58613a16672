#include "platform/touch_controls.h"

namespace lurk {

void TouchButton::describe(Describe<TouchButton>& d) { d.field("buttonName", &TouchButton::buttonName); }

void TouchButton::onDisable() {
    // A button switched off under a finger lets go: nothing would ever release it.
    pressing_ = 0;
    hold(false);
}

void TouchButton::pointerDown(const PointerEvent&) {
    if (++pressing_ == 1) hold(true);
}

void TouchButton::pointerUp(const PointerEvent&) {
    if (pressing_ > 0 && --pressing_ == 0) hold(false);
}

void TouchButton::hold(bool held) {
    if (!buttonName.empty()) input().setVirtualButton(buttonName, held);
}

void TouchLookArea::describe(Describe<TouchLookArea>& d) { d.field("sensitivity", &TouchLookArea::sensitivity); }

void TouchLookArea::onEnable() {
    x_ = input().registerVirtualAxis("Mouse X");
    y_ = input().registerVirtualAxis("Mouse Y");
}

void TouchLookArea::onDisable() {
    input().unregisterVirtualAxis("Mouse X");
    input().unregisterVirtualAxis("Mouse Y");
    x_.reset();
    y_.reset();
}

void TouchLookArea::clearMotion() {
    if (x_) x_->update(0.0f);
    if (y_) y_->update(0.0f);
}

void TouchLookArea::drag(const PointerEvent& event) {
    // Two fingers dragging at once add up, as two mice would.
    if (x_) x_->update(x_->value() + event.delta.x * sensitivity);
    if (y_) y_->update(y_->value() + event.delta.y * sensitivity);
}

void TouchOnly::describe(Describe<TouchOnly>&) {}

}  // namespace lurk
