#pragma once
// Keys and gamepad on the widgets. Once a frame, right after the pointer events are routed and
// before any hook, it looks at the widgets on screen:
//
// - A panel up (an active Panel whose colour is not fully transparent, as the pointer router
//   sees it) frees the pointer: Input::setFreedByPanel.
// - While the pointer is free (Input::pointerFree) the widgets that answer clicks form the focus
//   group: the interactable Buttons and the Sliders inside the topmost panel (the last in
//   hierarchy order), or with no panel up every one on screen. The first in screen order (top to
//   bottom, then left to right) has the focus when the group appears, or when the focused one
//   leaves it; moving the mouse over one gives it the focus. The focus is drawn only while the
//   keys are in charge (focusShown): the first move key shows it where it is.
// - Down, Tab and pad d-pad down move the focus on, Up, Shift+Tab and d-pad up back, wrapping;
//   Return, Space and pad A click the focused button as the mouse would; Left and Right (d-pad
//   too) step a focused slider by a twentieth of its range (1 for whole numbers); Backspace and
//   pad B click the group's cancel button (Button::cancel).
//
// A key or pad button it uses is taken (Input::takeKey): until released it reads as not held,
// and so do the buttons only it holds, so pad A on "Resume" does not also press "Interact".

#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace lurk {

class Input;
class Scene;
class SceneObject;

class WidgetFocus {
public:
    // With `acceptInput` false (an advert covers the screen) the group is kept but nothing is
    // worked.
    void update(Scene& scene, Input& input, bool acceptInput = true);

    // The widget the keys work now; null while there is no focus group.
    SceneObject* focused() const { return focused_.get(); }
    // Whether the focus is drawn: once a key or the pad works the widgets, until the mouse moves
    // or clicks. A lit widget the player did not light himself would read as under the pointer.
    bool focusShown() const { return shown_ && focused_; }

    // RectTransforms that come on and go off (their onEnable and onDisable) are counted: with none
    // there is no widget, and a frame walks no hierarchy for them.
    void noteRectTransform(bool on) { rectTransforms_ += on ? 1 : -1; }

private:
    struct Member {
        Ref<SceneObject> widget;
        size_t hierarchyOrder = 0;
    };

    void moveFocus(int steps);
    void followHover(vec2 pointer);
    void work(Input& input);

    std::vector<Member> group_;  // in screen order
    Ref<SceneObject> focused_;
    Ref<SceneObject> groupPanel_;  // whose widgets the group is; none: the whole screen's
    bool hadGroup_ = false;
    bool shown_ = false;
    vec2 lastPointer_{0.0f};
    int rectTransforms_ = 0;
};

}  // namespace lurk
