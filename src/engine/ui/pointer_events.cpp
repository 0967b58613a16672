/*
 * Turns changes in the input's touch maps, or the mouse's state when no finger is involved, into
 * calls on the widget a press landed on. route first ends the look motion of the previous frame,
 * then handles releases, then moves and new presses. press records the widget in presses_ under
 * the pointer id, and move and release find it there, so later events go to that widget wherever
 * the pointer travels. Handlers may switch widgets off, so activity is asked again between the
 * steps of one event.
 */
#include "engine/ui/pointer_events.h"

#include <algorithm>
#include <vector>

#include "engine/ui/shown_widgets.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/touch_controls.h"
#include "platform/ui.h"

namespace lurk {

namespace {

// A Button counts even while it is not interactable: it takes the press and keeps it from widgets
// beneath, and Button::click then does nothing.
bool answersPointers(const SceneObject& object) {
    for (const auto& c : object.components()) {
        if (c->isDestroyPending()) continue;
        if (dynamic_cast<const PointerTarget*>(c.get()) || dynamic_cast<const Button*>(c.get()) ||
            dynamic_cast<const Slider*>(c.get())) {
            return true;
        }
        if (const auto* panel = dynamic_cast<const Panel*>(c.get()); panel && panel->color.a > 0.0f) return true;
    }
    return false;
}

// The topmost widget whose rectangle holds `point`: the last one in hierarchy order.
SceneObject* widgetAt(const Scene& scene, bool touchMode, vec2 point) {
    SceneObject* top = nullptr;
    forEachShownObject(scene, touchMode, [&](SceneObject& object, int) {
        if (const auto* rect = object.getComponent<RectTransform>();
            rect && rect->isActiveAndEnabled() && rect->screenRect().contains(point) && answersPointers(object)) {
            top = &object;
        }
    });
    return top;
}

template <class Event>
void eachTarget(SceneObject& widget, Event&& event) {
    // PointerTarget has no enabled state of its own, so the cast crosses to the Component side of
    // the same object to ask.
    for (PointerTarget* target : widget.getComponents<PointerTarget>()) {
        if (dynamic_cast<Component*>(target)->isActiveAndEnabled()) event(*target);
    }
}

// Maps the pointer's x across the rectangle to the slider's range. With a rectangle from x 100 to
// 300 and a range of 0 to 10, a press at 150 gives t = 0.25 and the value 2.5. Positions past
// either end are clamped, and a rectangle without width gives minValue.
void slide(SceneObject& widget, vec2 at) {
    auto* slider = widget.getComponent<Slider>();
    const auto* rect = widget.getComponent<RectTransform>();
    if (!slider || !rect || !slider->isActiveAndEnabled()) return;
    const ScreenRect r = rect->screenRect();
    const float width = r.size().x;
    const float t = width > 0.0f ? std::clamp((at.x - r.min.x) / width, 0.0f, 1.0f) : 0.0f;
    slider->setValue(slider->minValue + (slider->maxValue - slider->minValue) * t);
}

}  // namespace

void PointerEvents::route(Scene& scene, Input& input, bool acceptPresses) {
    acceptPresses_ = acceptPresses;
    // This must come before the moves below: TouchLookArea::drag adds to the axis value, so
    // clearing later would wipe out this frame's motion.
    for (const Ref<TouchLookArea>& area : moved_) {
        if (area) area->clearMotion();
    }
    moved_.clear();
    const std::map<int, vec2>& now = input.touches();
    const std::map<int, vec2>& before = input.previousTouches();
    for (const auto& [id, at] : before) {
        if (!now.contains(id)) release(input, id, at);
    }
    for (const auto& [id, at] : now) {
        if (before.contains(id)) {
            move(id, at);
        } else {
            press(scene, input, id, at);
        }
    }
    // In the frame the last finger lifts, `before` still holds it, so the mirrored mouse release
    // is not routed a second time.
    if (now.empty() && before.empty()) {
        const vec2 at = input.pointerPosition();
        if (input.pointerWentDown()) {
            press(scene, input, kMousePointer, at);
        } else if (input.pointerHeld()) {
            move(kMousePointer, at);
        } else if (input.pointerWentUp()) {
            release(input, kMousePointer, at);
        }
    }
    input.refreshVirtualButtons();
}

void PointerEvents::press(Scene& scene, Input& input, int pointerId, vec2 at) {
    SceneObject* widget = acceptPresses_ ? widgetAt(scene, input.touchMode(), at) : nullptr;
    // No entry is made for a press on nothing, so dragging it onto a widget later does not start
    // anything.
    if (!widget) return;
    presses_[pointerId] = Press{widget, at};
    input.setPointerTaken(pointerId, true);
    const PointerEvent event{at, vec2(0.0f), pointerId};
    eachTarget(*widget, [&](PointerTarget& t) { t.pointerDown(event); });
    if (widget->activeInHierarchy()) slide(*widget, at);
}

void PointerEvents::move(int pointerId, vec2 at) {
    const auto found = presses_.find(pointerId);
    if (found == presses_.end() || !found->second.widget) return;
    Press& p = found->second;
    if (at == p.last) return;
    const PointerEvent event{at, at - p.last, pointerId};
    // Stored before the activity check, so a widget switched off and on again under the pointer is
    // not handed the motion made meanwhile.
    p.last = at;
    SceneObject& widget = *p.widget;
    if (!widget.activeInHierarchy()) return;
    eachTarget(widget, [&](PointerTarget& t) { t.drag(event); });
    if (auto* area = widget.getComponent<TouchLookArea>()) moved_.emplace_back(area);
    slide(widget, at);
}

void PointerEvents::release(Input& input, int pointerId, vec2 at) {
    input.setPointerTaken(pointerId, false);
    const auto found = presses_.find(pointerId);
    if (found == presses_.end()) return;
    // Copied and erased before any handler runs, so the press is already over by the time they are
    // called.
    const Press p = found->second;
    presses_.erase(found);
    if (!p.widget || !p.widget->activeInHierarchy()) return;
    SceneObject& widget = *p.widget;
    const PointerEvent event{at, at - p.last, pointerId};
    eachTarget(widget, [&](PointerTarget& t) { t.pointerUp(event); });
    const auto* rect = widget.getComponent<RectTransform>();
    // Sliding off a widget before letting go gives pointerUp without a click. pointerUp may have
    // switched the widget off, hence the second check.
    if (!rect || !rect->screenRect().contains(at) || !widget.activeInHierarchy()) return;
    eachTarget(widget, [&](PointerTarget& t) { t.click(event); });
    if (auto* button = widget.getComponent<Button>()) button->click();
}

}  // namespace lurk
