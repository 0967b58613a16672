#pragma once
// The interaction probe: a ray from the player's view finds the tagged object he looks at,
// lights it and the interact button, names what "Interact" would do to it, and on "Interact"
// uses it — its call-event component, an item to pick up, a lock to open with the held item, or
// a door.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/render.h"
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
    Ref<Text> promptText;         // content: "E  Take the key" while a target is in view
    Ref<Text> buttonText;         // content: the action alone, for the on-screen button
    vec3 highlight{0.12f, 0.11f, 0.09f};  // content: emission added to the target's meshes
    // Content: when the ray finds no target, a sphere of this radius cast along it may (0: the
    // ray alone). It keeps a small thing on the floor easy to take again.
    float assistRadius = 0.0f;

    void onCreate() override;
    void onDisable() override;
    void onFrame() override;

    // What the player looks at now: the first hit of the ray, if it carries the tag; else, with
    // an assist radius, the first hit of the sphere, if it carries the tag.
    SceneObject* target();

private:
    // What "Interact" would do to a target, as the prompt names it; not `usable` when it would
    // only try something locked.
    struct Action {
        std::string name;
        bool usable = true;
    };
    Action actionFor(SceneObject& target) const;
    bool holds(int itemID) const;
    void showPrompt(const Action& action);
    void light(SceneObject* target);
    void unlight();
    void use(SceneObject& target);

    struct LitMesh {
        Ref<MeshRenderer> renderer;
        vec3 before{0.0f};  // the emission it had
        vec3 lit{0.0f};     // the emission the highlight gave it
    };
    Ref<SceneObject> litTarget_;
    std::vector<LitMesh> lit_;
};

}  // namespace lurk
