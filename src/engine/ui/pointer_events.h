#pragma once
// Routes the mouse pointer and every finger to the widgets under them, once a frame right after
// input is sampled, so every hook of the frame sees what the presses did.
//
// A widget is an active object with a RectTransform and something that answers a pointer: a
// PointerTarget component, a Button or a Slider; a visible Panel takes a press too, so a press
// on a backdrop does not reach the widgets beneath it. Of the widgets under a press the topmost
// takes it: later in hierarchy order is on top. It keeps the pointer until release:
//   press    -> pointerDown (a Slider jumps to the press)
//   move     -> drag, with the motion since the last event (a Slider follows)
//   release  -> pointerUp, then click if the release is inside it (a Button's click())
// A look area's motion lasts the frame it was dragged in. A press over a widget is taken
// (Input::pointerTaken) until it is released. While a finger is
// on the screen the mouse pointer is its mirror and is not routed on its own. A widget under a
// TouchOnly takes presses in touch mode only (shown_widgets.h).

#include <map>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace lurk {

class Input;
class Scene;
class SceneObject;
class TouchLookArea;

class PointerEvents {
public:
    // With `acceptPresses` false (an advert covers the screen) presses reach no widget, while
    // presses already held still move and end, so nothing stays held under the advert.
    void route(Scene& scene, Input& input, bool acceptPresses = true);

private:
    struct Press {
        Ref<SceneObject> widget;  // none: it went while pressed, or the press fell on no widget
        vec2 last{0.0f};
    };

    void press(Scene& scene, Input& input, int pointerId, vec2 at);
    bool acceptPresses_ = true;
    void move(int pointerId, vec2 at);
    void release(Input& input, int pointerId, vec2 at);

    std::map<int, Press> presses_;  // by pointer id; only presses that fell on a widget
    std::vector<Ref<TouchLookArea>> moved_;  // look areas dragged last frame: their motion ends now
};

}  // namespace lurk
