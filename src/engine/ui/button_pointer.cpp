/*
 * Remembers where the pointer went down and, once it comes up, clicks the last listed usable
 * button whose rectangle holds both points.
 */
#include "engine/ui/button_pointer.h"

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace lurk {

void ButtonPointer::update(Scene& scene, const Input& input) {
    // Stored before the release is tested, so a press and release within one frame still click.
    if (input.pointerWentDown()) pressedAt_ = input.pointerPosition();
    if (!input.pointerWentUp() || !pressedAt_) return;
    const vec2 pressed = *pressedAt_, released = input.pointerPosition();
    pressedAt_.reset();
    Button* top = nullptr;
    for (Button* button : scene.findComponents<Button>()) {
        const auto* rect = button->object().getComponent<RectTransform>();
        if (!button->interactable || !button->isActiveAndEnabled() || !rect) continue;
        const ScreenRect area = rect->screenRect();
        if (area.contains(pressed) && area.contains(released)) top = button;
    }
    // Clicks after the loop, when the list of buttons is no longer being walked.
    if (top) top->click();
}

}  // namespace lurk
