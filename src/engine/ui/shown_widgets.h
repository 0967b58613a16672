#pragma once
// The objects on screen, in the order widgets are drawn and stacked: hierarchy order, each object
// before its children and children in order, so later is on top. Switched-off objects, objects
// about to go and everything under a TouchOnly while the input is not in touch mode are left out
// with their subtrees. The pointer router, the widget focus and the screen all walk this one way.

#include <utility>
#include <vector>

#include "platform/scene.h"
#include "platform/touch_controls.h"

namespace lurk {

inline bool hiddenByTouchOnly(const SceneObject& object, bool touchMode) {
    if (touchMode) return false;
    const TouchOnly* touchOnly = object.getComponent<TouchOnly>();
    return touchOnly && touchOnly->enabled();
}

// Calls visit(SceneObject&, int depth) for each shown object; a root is at depth 0.
template <class Visit>
void forEachShownObject(const Scene& scene, bool touchMode, Visit&& visit) {
    std::vector<std::pair<Transform*, int>> open;
    for (auto root = scene.roots().rbegin(); root != scene.roots().rend(); ++root) open.emplace_back(&(*root)->transform(), 0);
    while (!open.empty()) {
        const auto [transform, depth] = open.back();
        open.pop_back();
        SceneObject& object = transform->object();
        if (!object.activeInHierarchy() || object.isDestroyPending() || hiddenByTouchOnly(object, touchMode)) continue;
        visit(object, depth);
        const auto& children = transform->children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) open.emplace_back(*child, depth + 1);
    }
}

}  // namespace lurk
