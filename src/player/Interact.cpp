/*
 * Finds the tagged object in view each frame, lights it, shows what can be done with it and does
 * that when the button goes down. target picks the object, actionFor words the prompt and use
 * acts. Those last two test the same component kinds in the same order, so a change to one needs
 * the matching change in the other or the prompt will promise something else. The lit meshes and
 * their target carry over between frames.
 */
#include "player/Interact.h"

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "player/InputNames.h"
#include "player/InteractCallEvent.h"
#include "player/PlayerController.h"
#include "world/Door.h"
#include "world/Inventory.h"
#include "world/Item.h"
#include "world/Lock.h"

namespace lurk {

namespace {

void collectMeshes(Transform& root, std::vector<MeshRenderer*>& out) {
    for (MeshRenderer* renderer : root.object().getComponents<MeshRenderer>()) out.push_back(renderer);
    for (Transform* child : root.children()) collectMeshes(*child, out);
}

}  // namespace

void Interact::describe(Describe<Interact>& d) {
    d.field("rayDistance", &Interact::rayDistance)
        .field("interactLayers", &Interact::interactLayers)
        .field("interactTag", &Interact::interactTag)
        .field("inventory", &Interact::inventory)
        .field("interactButton", &Interact::interactButton)
        .field("promptText", &Interact::promptText)
        .field("buttonText", &Interact::buttonText)
        .field("highlight", &Interact::highlight)
        .field("assistRadius", &Interact::assistRadius);
}

void Interact::onCreate() {
    if (inventory) player = inventory->object().getComponent<PlayerController>();
}

// onFrame is what normally clears the highlight and prompt, so both are dropped here or they would
// outlast the component.
void Interact::onDisable() {
    unlight();
    showPrompt({});
}

SceneObject* Interact::target() {
    const vec3 from = transform().position();
    const vec3 along = transform().forward();
    const auto hit = physics().raycast(from, along, rayDistance, interactLayers);
    if (hit && hit->object().compareTag(interactTag)) return &hit->object();  // an untagged hit hides what is behind
    if (assistRadius <= 0.0f) return nullptr;
    const auto near = physics().sphereCast(from, assistRadius, along, rayDistance, interactLayers);
    // Only the sphere's first hit counts, so an untagged object it meets hides a tagged one
    // further on.
    if (!near || !near->object().compareTag(interactTag)) return nullptr;
    // A sphere that starts against a wall passes through it; what the ray met first still hides.
    if (hit && near->distance > hit->distance) return nullptr;
    return &near->object();
}

void Interact::onFrame() {
    SceneObject* found = target();
    if (interactButton) interactButton->setEnabled(found != nullptr);
    // A target that stays the same is left lit. On a change unlight must come first: lighting a
    // mesh still lit would record the highlighted emission as its original. An empty litTarget_
    // enters too, which clears any leftover records.
    if (found != litTarget_.get() || !litTarget_) {
        unlight();
        light(found);
    }
    showPrompt(found ? actionFor(*found) : Action{});
    // The prompt was set before the press is handled, so it shows the result of a use from the
    // next frame on.
    if (!found || !input().getButtonDown(inputs::Interact)) return;
    use(*found);
}

// An empty Action blanks the prompt, and usable set to false shows the words without a key label.
Interact::Action Interact::actionFor(SceneObject& found) const {
    if (auto* callEvent = found.getComponent<InteractCallEvent>()) return {callEvent->prompt};
    if (auto* item = found.getComponent<Item>()) return {item->itemName.empty() ? "Take" : "Take the " + item->itemName};
    if (auto* lock = found.getComponent<Lock>()) {
        if (lock->isOpen) return {};
        if (holds(lock->needItem)) return {lock->useText};
        return {"Locked", false};
    }
    if (auto* side = found.getComponent<DoorSiders>()) {
        const Door* door = side->genDoor.get();
        if (!door) return {};
        // The held key is tested before locksCount, so a locked door with two locks left still
        // offers "Unlock"; once unlocked it reads "Locked" until the count is 0.
        if (door->locked && holds(door->keyID)) return {"Unlock"};
        if (door->locked || door->locksCount != 0) return {"Locked", false};
        return {door->state != Door::State::Closed ? "Close" : "Open"};
    }
    return {};
}

bool Interact::holds(int itemID) const { return inventory && inventory->CurrentItemID == itemID; }

void Interact::showPrompt(const Action& action) {
    if (buttonText) buttonText->text = action.name;
    if (!promptText) return;
    // With the label "E", a usable "Open" becomes "E  Open", while "Locked" stands alone.
    // buttonText gets the bare name either way.
    const std::string key = action.usable && !action.name.empty() ? input().bindingLabel(inputs::Interact) : "";
    promptText->text = key.empty() ? action.name : key + "  " + action.name;
}

void Interact::light(SceneObject* found) {
    litTarget_ = found;
    if (!found) return;
    // A door side is an invisible slab: the door it works is what lights.
    Transform* root = &found->transform();
    if (auto* side = found->getComponent<DoorSiders>(); side && side->genDoor) root = &side->genDoor->transform();
    std::vector<MeshRenderer*> meshes;
    collectMeshes(*root, meshes);
    for (MeshRenderer* mesh : meshes) {
        // Both values are kept: the old one to restore, the lit one to recognise later. Emission
        // 0.1 with highlight 0.2 stores 0.1 and 0.3; if other code has set 0.5 by the time of
        // unlight, 0.5 stays.
        const vec3 before = mesh->material.emission;
        mesh->material.emission += highlight;
        lit_.push_back({mesh, before, mesh->material.emission});
    }
}

void Interact::unlight() {
    for (const LitMesh& mesh : lit_) {
        // Set back only what the highlight left; a new emission set meanwhile stands.
        if (mesh.renderer && mesh.renderer->material.emission == mesh.lit) mesh.renderer->material.emission = mesh.before;
    }
    lit_.clear();
    litTarget_ = nullptr;
}

// The first matching component ends the call, so an object with both an InteractCallEvent and an
// Item only fires its event.
void Interact::use(SceneObject& found) {
    if (auto* callEvent = found.getComponent<InteractCallEvent>()) {
        callEvent->interactEvent.invoke();
        return;
    }
    if (auto* item = found.getComponent<Item>()) {
        audio().playClipAtPoint(item->pickupSound, transform().position());
        if (inventory) inventory->AddItem(item->itemID, found);
        return;
    }
    if (auto* lock = found.getComponent<Lock>()) {
        // holds is false without an inventory, so passing this test also guarantees the pointer
        // used below.
        if (!holds(lock->needItem) || lock->isOpen) return;
        if (lock->removeAfterOpen) inventory->RemoveItem();
        // The hand clip plays even when the item was just used up: it belongs to the hand.
        if (lock->playItemAnim && player && player->inventory) player->inventory->PlayItemAnim(lock->itemAnimation);
        lock->UnlockLock();
        return;
    }
    if (auto* side = found.getComponent<DoorSiders>()) {
        Door* door = side->genDoor.get();
        // Every other case, including a locked door without its key, goes on to InteractWithDoor,
        // which decides the response.
        if (door && door->locked && holds(door->keyID)) {
            inventory->RemoveItem();  // a key is always used up at a door
            door->UnlockDoor();       // the door stays closed until the next press
            return;
        }
        side->InteractWithDoor();
    }
}

}  // namespace lurk
