/*
 * Keeps the list of widgets the keys and pad can work, decides which one has the focus, and turns
 * key presses into focus moves, slider steps and clicks. update walks the shown objects once,
 * narrows them to the topmost panel's subtree if a panel is up, sorts them by screen position and
 * then settles the focus. The mouse is handled before the keys, so a key in the same frame starts
 * from the widget under the pointer. followHover, moveFocus and work expect a group that is not
 * empty, which update checks before it calls them.
 */
#include "engine/ui/widget_focus.h"

#include <algorithm>
#include <cstdint>

#include "engine/ui/shown_widgets.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace lurk {

namespace {

// Steps a slider takes from one end to the other by the keys.
constexpr float kSliderSteps = 20.0f;

template <class T>
T* enabledOn(const SceneObject& object) {
    T* component = object.getComponent<T>();
    return component && component->isActiveAndEnabled() ? component : nullptr;
}

struct Shown {
    SceneObject* object;
    int depth;
    bool panel;      // a panel up
    bool focusable;  // answers clicks, on screen
};

bool answersClicks(const SceneObject& object) {
    const Button* button = enabledOn<Button>(object);
    return (button && button->interactable) || enabledOn<Slider>(object);
}

// A partly visible rectangle counts; one that only touches the screen's edge, or has no area, does
// not.
bool onScreen(const ScreenRect& rect, vec2 screen) {
    return rect.size().x > 0.0f && rect.size().y > 0.0f && rect.max.x > 0.0f && rect.max.y > 0.0f &&
           rect.min.x < screen.x && rect.min.y < screen.y;
}

// Top to bottom, then left to right; rectangles have their origin at the bottom left.
bool beforeOnScreen(const ScreenRect& a, const ScreenRect& b) {
    // The higher top edge comes first: tops at 500 and 300 put the 500 one ahead, since y grows
    // upwards. Only exactly equal tops are ordered by their left edge.
    if (a.max.y != b.max.y) return a.max.y > b.max.y;
    return a.min.x < b.min.x;
}

// The object must have a RectTransform. Group members do, because update marks an object focusable
// only after finding an enabled one.
ScreenRect rectOf(const SceneObject& object) { return object.getComponent<RectTransform>()->screenRect(); }

}  // namespace

void WidgetFocus::update(Scene& scene, Input& input, bool acceptInput) {
    // Resetting hadGroup_ makes the next group count as newly appeared, so its first widget gets
    // the focus.
    if (rectTransforms_ == 0) {
        input.setFreedByPanel(false);
        group_.clear();
        focused_ = nullptr;
        hadGroup_ = false;
        return;
    }
    std::vector<Shown> shown;
    size_t topPanel = SIZE_MAX;
    forEachShownObject(scene, input.touchMode(), [&](SceneObject& object, int depth) {
        Shown entry{&object, depth, false, false};
        if (const RectTransform* rect = enabledOn<RectTransform>(object)) {
            const Panel* panel = enabledOn<Panel>(object);
            entry.panel = panel && panel->color.a > 0.0f;
            entry.focusable = answersClicks(object) && onScreen(rect->screenRect(), rect->app().screenSize());
        }
        // Taken before the push, so it is the index this entry is about to get; a later panel
        // overwrites it, which leaves the topmost.
        if (entry.panel) topPanel = shown.size();
        shown.push_back(entry);
    });
    input.setFreedByPanel(topPanel != SIZE_MAX);

    // The topmost panel's subtree runs on from it for as long as objects lie deeper.
    size_t first = 0, end = shown.size();
    if (topPanel != SIZE_MAX) {
        first = topPanel;
        // For a panel at index 3 and depth 2, followed by depths 3, 4, 3 and 2, end stops at 7,
        // the first object outside the panel.
        end = topPanel + 1;
        while (end < shown.size() && shown[end].depth > shown[topPanel].depth) ++end;
    }
    const Ref<SceneObject> panel = topPanel != SIZE_MAX ? shown[topPanel].object : nullptr;
    std::vector<Member> group;
    if (input.pointerFree()) {
        for (size_t i = first; i < end; ++i) {
            if (shown[i].focusable) group.push_back({shown[i].object, i});
        }
    }
    // Stable, so widgets with the same top and left edges stay in hierarchy order.
    std::stable_sort(group.begin(), group.end(),
                     [](const Member& a, const Member& b) { return beforeOnScreen(rectOf(*a.widget), rectOf(*b.widget)); });

    // A change of panel counts as a new group even if the focused widget is in both, so opening or
    // closing a dialog puts the focus on the first widget again.
    const bool appeared = !group.empty() && (!hadGroup_ || !(panel == groupPanel_));
    group_ = std::move(group);
    groupPanel_ = panel;
    hadGroup_ = !group_.empty();
    const bool focusInGroup =
        std::ranges::any_of(group_, [&](const Member& m) { return focused_ && m.widget == focused_.get(); });
    if (group_.empty()) {
        focused_ = nullptr;
    } else if (appeared || !focusInGroup) {
        focused_ = group_.front().widget;
    }

    const vec2 pointer = input.pointerPosition();
    if (acceptInput && !group_.empty()) {
        if (!input.touchMode() && (pointer != lastPointer_ || input.pointerWentDown())) {
            followHover(pointer);
            shown_ = false;  // the mouse is in charge: the pointer's own light shows where it is
        }
        work(input);
    }
    // Recorded even when input is not accepted, so mouse motion made during that time does not
    // move the focus afterwards.
    lastPointer_ = pointer;
    input.refreshVirtualButtons();
}

void WidgetFocus::followHover(vec2 pointer) {
    const Member* hovered = nullptr;
    for (const Member& m : group_) {
        // The group is in screen order, so where widgets overlap the hierarchy order decides which
        // is on top, as for a press. With nothing hovered the focus stays where it was.
        if (rectOf(*m.widget).contains(pointer) && (!hovered || m.hierarchyOrder > hovered->hierarchyOrder)) hovered = &m;
    }
    if (hovered) focused_ = hovered->widget;
}

void WidgetFocus::moveFocus(int steps) {
    const auto at = std::ranges::find_if(group_, [&](const Member& m) { return m.widget == focused_.get(); });
    const int count = static_cast<int>(group_.size());
    const int from = at == group_.end() ? 0 : static_cast<int>(at - group_.begin());
    // The % of a negative number is negative in C++, so count is added before the second %. With 3
    // widgets, one step back from index 0 gives -1, then 2, the last one.
    focused_ = group_[static_cast<size_t>(((from + steps) % count + count) % count)].widget;
}

void WidgetFocus::work(Input& input) {
    const auto key = [&](Key k) {
        if (!input.getKeyDown(k)) return false;
        input.takeKey(k);
        return true;
    };
    const auto pad = [&](PadButton b) {
        if (!input.getPadButtonDown(b)) return false;
        input.takePadButton(b);
        return true;
    };
    const bool shift = input.getKey(Key::LeftShift) || input.getKey(Key::RightShift);
    // Opposite keys in one frame cancel out: Down with Up leaves 0, and the focus neither moves
    // nor lights up.
    int steps = 0;
    if (key(Key::Down)) ++steps;
    if (pad(PadButton::DpadDown)) ++steps;
    if (key(Key::Up)) --steps;
    if (pad(PadButton::DpadUp)) --steps;
    if (key(Key::Tab)) steps += shift ? -1 : 1;
    // The first move only shows where the focus is, so it never skips the widget a player has
    // not yet seen lit.
    if (steps != 0 && shown_) moveFocus(steps);
    if (steps != 0) shown_ = true;

    SceneObject& widget = *focused_;
    if (Slider* slider = enabledOn<Slider>(widget)) {
        // Left and Right are read only here, so they are not taken while a button has the focus.
        int slide = 0;
        if (key(Key::Right)) ++slide;
        if (pad(PadButton::DpadRight)) ++slide;
        if (key(Key::Left)) --slide;
        if (pad(PadButton::DpadLeft)) --slide;
        // A range of 0 to 10 steps by 0.5. Slider::setValue stops the result at the ends.
        const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / kSliderSteps;
        if (slide != 0) slider->setValue(slider->value() + static_cast<float>(slide) * step);
        if (slide != 0) shown_ = true;
    }

    // Every one is taken, so a press on a slider still does not jump or unhide the player.
    const bool clickKey = key(Key::Return);
    const bool clickSpace = key(Key::Space);
    const bool clickPad = pad(PadButton::A);
    // All three were read into variables first, because || would stop at the first hit and leave
    // the others untaken.
    if (clickKey || clickSpace || clickPad) {
        shown_ = true;
        if (Button* button = enabledOn<Button>(widget)) button->click();
        return;
    }

    // A slider's listener may have run above, so each widget is checked for still being there.
    // With several cancel buttons the first in screen order is used.
    const auto cancel = std::ranges::find_if(group_, [](const Member& m) {
        const Button* button = m.widget ? enabledOn<Button>(*m.widget) : nullptr;
        return button && button->cancel;
    });
    // Without a cancel button, Backspace and pad B are left untaken for other readers.
    if (cancel == group_.end()) return;
    const bool cancelKey = key(Key::Backspace);
    const bool cancelPad = pad(PadButton::B);
    if (cancelKey || cancelPad) enabledOn<Button>(*cancel->widget)->click();
}

}  // namespace lurk
