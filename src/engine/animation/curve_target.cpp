/*
 * Finds what a curve drives: its path leads from the root object to an object, and its property
 * decides whether a component there is needed too. holderOf() gives the component's type name and
 * lookup; other properties get neither, and their target is the object alone.
 */
#include "engine/animation/curve_target.h"

#include "platform/light.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace lurk {

namespace {
// The component a property lives on; no type for the transform and the active flag.
struct Holder {
    const char* type = nullptr;
    Component* (*find)(SceneObject&) = nullptr;
};

// Gives lookups for different component types one signature, so Holder can keep a plain pointer to
// any of them.
template <class C>
Component* first(SceneObject& object) {
    return object.getComponent<C>();
}

Holder holderOf(ClipProperty property) {
    switch (property) {
        case ClipProperty::ImageAlpha:
        case ClipProperty::ImageFill: return {"Image", &first<Image>};
        case ClipProperty::TextAlpha: return {"Text", &first<Text>};
        case ClipProperty::PanelAlpha: return {"Panel", &first<Panel>};
        case ClipProperty::LightIntensity: return {"Light", &first<Light>};
        default: return {};
    }
}
}  // namespace

bool findCurveTarget(SceneObject& root, const ClipCurve& curve, CurveTarget& out, std::string& problem) {
    // Cleared first, so a failed search leaves no target from an earlier one.
    out = {};
    Transform* found = curve.path.empty() ? &root.transform() : root.transform().find(curve.path);
    if (!found) {
        problem = "no object \"" + curve.path + "\" below \"" + root.transform().path() + "\"";
        return false;
    }
    SceneObject& object = found->object();
    const Holder holder = holderOf(curve.property);
    if (!holder.type) {
        out.object = &object;
        return true;
    }
    Component* component = holder.find(object);
    if (!component) {
        problem = "\"" + object.transform().path() + "\" has no " + holder.type + " for " +
                  clipPropertyName(curve.property);
        return false;
    }
    // Set only once the component is found, so a target is never half filled.
    out.object = &object;
    out.component = component;
    return true;
}

}  // namespace lurk
