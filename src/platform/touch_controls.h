#pragma once
// On-screen touch controls that feed the named inputs: a button that holds an input button
// while it is pressed, a look area whose drags turn the view as a mouse would, and the mark that
// shows a widget on touch screens only.

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lurk {

// A widget (beside a RectTransform) that holds the input button `buttonName` for exactly the
// frames it is pressed, so "Interact", "Crouch", "Drop", "Unhide" or "Pause" work from the screen.
class TouchButton : public Component, public PointerTarget {
public:
    static void describe(Describe<TouchButton>& d);
    std::string buttonName;  // content

    void onDisable() override;
    void pointerDown(const PointerEvent& event) override;
    void pointerUp(const PointerEvent& event) override;

private:
    void hold(bool held);
    int pressing_ = 0;  // pointers pressing it: two fingers on it hold it until both lift
};

// A widget (beside a RectTransform) whose drags publish this frame's pointer motion, times
// `sensitivity`, on the virtual axes "Mouse X" and "Mouse Y"; both read 0 in a frame without one.
// The motion is set as the frame's pointer events are routed, before any hook reads input, and
// holds for the whole frame.
class TouchLookArea : public Component, public PointerTarget {
public:
    static void describe(Describe<TouchLookArea>& d);
    float sensitivity = 0.1f;  // content: axis units per pixel

    void onEnable() override;
    void onDisable() override;
    void drag(const PointerEvent& event) override;
    // Engine: the frame it moved in is over; both axes read 0 until the next drag.
    void clearMotion();

private:
    std::shared_ptr<VirtualAxis> x_;
    std::shared_ptr<VirtualAxis> y_;
};

// On a widget: it and every widget under it are drawn and take presses only while the input is in
// touch mode (Input::touchMode), so a desktop player does not see the on-screen stick and buttons.
class TouchOnly : public Component {
public:
    static void describe(Describe<TouchOnly>& d);
};

}  // namespace lurk
