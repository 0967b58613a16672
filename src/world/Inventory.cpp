#include "world/Inventory.h"

#include "game/LevelTrace.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "world/ItemsDatabase.h"

namespace lurk {

void Inventory::describe(Describe<Inventory>& d) {
    d.field("handsPos", &Inventory::handsPos)
        .field("database", &Inventory::database)
        .field("itemCameraLayerID", &Inventory::itemCameraLayerID)
        .field("itemLayerID", &Inventory::itemLayerID)
        .field("DropButton", &Inventory::DropButton)
        .method("DropItem", &Inventory::DropItem)
        .method("RemoveItem", &Inventory::RemoveItem)
        .method("PlayItemAnim", &Inventory::PlayItemAnim);
}

void Inventory::onCreate() {
    showDropButton(false);
    CurrentItemID = -1;
}

void Inventory::AddItem(int ID, SceneObject& ItemGO) {
    if (CurrentItem) DropItem();  // picking up always swaps
    CurrentItemID = ID;
    CurrentItem = &ItemGO;
    if (auto* body = ItemGO.getComponent<PhysicsBody>()) body->setKinematic(true);

    const int record = GetDatabaseID(ID);
    if (record < 0) {
        log().write("Inventory: no item record for id " + std::to_string(ID) + "; holding it at hand position 0");
    }
    currentHandPos = record >= 0 ? database->Items[static_cast<size_t>(record)].handPosID : 0;
    if (currentHandPos < 0 || currentHandPos >= static_cast<int>(handsPos.size()) || !handsPos[currentHandPos]) {
        log().write("Inventory: hand position " + std::to_string(currentHandPos) + " does not exist");
    } else {
        Transform& hand = *handsPos[static_cast<size_t>(currentHandPos)];
        ItemGO.transform().setParent(&hand);
        ItemGO.transform().setLocalPosition(vec3(0.0f));
        ItemGO.transform().setRotation(hand.rotation());
    }
    ItemGO.setLayer(itemCameraLayerID);  // the object itself; its children keep their layers
    showDropButton(true);
    traceLevel(*this, "picked up " + ItemGO.name());
}

void Inventory::DropItem() {
    SceneObject* item = CurrentItem.get();
    if (!item) return;
    item->setLayer(itemLayerID);
    CurrentItemID = -1;
    item->transform().setParent(nullptr);
    if (auto* body = item->getComponent<PhysicsBody>()) body->setKinematic(false);
    showDropButton(false);
    CurrentItem = nullptr;
}

void Inventory::RemoveItem() {
    SceneObject* item = CurrentItem.get();
    if (!item) return;
    item->destroy();
    CurrentItemID = -1;
    showDropButton(false);
    CurrentItem = nullptr;
}

void Inventory::PlayItemAnim(const std::string& animName) {
    if (currentHandPos < 0 || currentHandPos >= static_cast<int>(handsPos.size())) return;
    const Ref<Transform>& hand = handsPos[static_cast<size_t>(currentHandPos)];
    if (!hand) return;
    if (auto* clips = hand->object().getComponent<ClipPlayer>()) clips->play(animName);
}

int Inventory::GetDatabaseID(int id) const {
    if (!database) return -1;
    for (size_t i = 0; i < database->Items.size(); ++i) {
        if (database->Items[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

void Inventory::showDropButton(bool shown) {
    if (DropButton) DropButton->setEnabled(shown);
}

}  // namespace lurk
