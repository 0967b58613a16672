#pragma once
// The on-screen drag joystick: a base image with a knob as its first child. Dragging publishes
// the knob's deflection on two virtual axes ("Horizontal" and "Vertical" unless set otherwise).

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lurk {

class JoystickControll : public Component, public PointerTarget {
public:
    static void describe(Describe<JoystickControll>& d);

    Ref<Image> joystickBorder;  // the base: this object's image, taken at the first frame
    Ref<Image> joystickCircle;  // the knob: the image of the base's first child
    vec2 inputVector{0.0f};     // each part within -1..1, length at most 1
    std::shared_ptr<VirtualAxis> m_HorizontalVirtualAxis;
    std::shared_ptr<VirtualAxis> m_VerticalVirtualAxis;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;

    void OnPointerDown(const PointerEvent& event);
    void OnDrag(const PointerEvent& event);
    void OnPointerUp(const PointerEvent& event);

    void pointerDown(const PointerEvent& event) override { OnPointerDown(event); }
    void drag(const PointerEvent& event) override { OnDrag(event); }
    void pointerUp(const PointerEvent& event) override { OnPointerUp(event); }

private:
    void publish();
};

}  // namespace lurk
