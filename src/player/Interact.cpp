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

void Interact::describe(Describe<Interact>& d) {
    d.field("rayDistance", &Interact::rayDistance)
        .field("interactLayers", &Interact::interactLayers)
        .field("interactTag", &Interact::interactTag)
        .field("inventory", &Interact::inventory)
        .field("interactButton", &Interact::interactButton);
}

void Interact::onCreate() {
    if (inventory) player = inventory->object().getComponent<PlayerController>();
}

SceneObject* Interact::target() {
    const auto hit = physics().raycast(transform().position(), transform().forward(), rayDistance, interactLayers);
    if (!hit || !hit->object().compareTag(interactTag)) return nullptr;  // an untagged object in front hides what is behind
    return &hit->object();
}

void Interact::onFrame() {
    SceneObject* found = target();
    if (interactButton) interactButton->setEnabled(found != nullptr);
    if (!found || !input().getButtonDown(inputs::Interact)) return;
    use(*found);
}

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
        if (!inventory || inventory->CurrentItemID != lock->needItem || lock->isOpen) return;
        if (lock->removeAfterOpen) inventory->RemoveItem();
        // The hand clip plays even when the item was just used up: it belongs to the hand.
        if (lock->playItemAnim && player && player->inventory) player->inventory->PlayItemAnim(lock->itemAnimation);
        lock->UnlockLock();
        return;
    }
    if (auto* side = found.getComponent<DoorSiders>()) {
        Door* door = side->genDoor.get();
        if (door && door->locked && inventory && inventory->CurrentItemID == door->keyID) {
            inventory->RemoveItem();  // a key is always used up at a door
            door->UnlockDoor();       // the door stays closed until the next press
            return;
        }
        side->InteractWithDoor();
    }
}

}  // namespace lurk
