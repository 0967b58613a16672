#pragma once
// Clicks the widget buttons with the pointer: a button is clicked when the pointer goes down and
// comes up again inside its rectangle. Where buttons overlap, the one drawn last (on top) takes it.

#include <optional>

#include "platform/math.h"

namespace lurk {

class Input;
class Scene;

class ButtonPointer {
public:
    // Once a frame, after the scene's frame hooks.
    void update(Scene& scene, const Input& input);

private:
    std::optional<vec2> pressedAt_;
};

}  // namespace lurk
