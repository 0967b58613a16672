#pragma once
// The interaction probe: a ray from the player's view finds the tagged object he looks at,
// lights the interact button, and on "Interact" uses it — its call-event component, an item to
// pick up, a lock to open with the held item, or a door.

#include <string>

#include "platform/component.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lurk {

class Inventory;
class PlayerController;

class Interact : public Component {
public:
    static void describe(Describe<Interact>& d);

    float rayDistance = 2.0f;     // content
    LayerMask interactLayers;     // content
    std::string interactTag;      // content: what a target must be tagged
    Ref<Inventory> inventory;     // content
    Ref<Image> interactButton;    // content: enabled while a target is in view
    Ref<PlayerController> player; // the controller beside the inventory (creation)

    void onCreate() override;
    void onFrame() override;

    // What the player looks at now: the first hit of the ray, if it carries the tag.
    SceneObject* target();

private:
    void use(SceneObject& target);
};

}  // namespace lurk
