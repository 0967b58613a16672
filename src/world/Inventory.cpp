/*
 * Holds at most one item, which it can take into a hand position, drop or destroy. AddItem asks
 * handPositionFor where an item goes; that looks the id up in the database and tests the answer
 * against handsPos. checkContent runs the same test over the items of the scene ahead of play.
 * CurrentItemID, CurrentItem and the drop button change together: -1, null and hidden mean an
 * empty hand.
 */
#include "world/Inventory.h"

#include "platform/animation.h"
#include "platform/level_trace.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "world/Item.h"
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

void Inventory::checkContent(std::vector<std::string>& problems) const {
    // A stack in place of recursion; the order of the visits does not matter.
    std::vector<const Transform*> open;
    for (const SceneObject* root : scene().roots()) open.push_back(&root->transform());
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        // Pushed before the item test, so the children of an object without an Item are searched
        // too.
        open.insert(open.end(), t->children().begin(), t->children().end());
        const Item* item = t->object().getComponent<Item>();
        std::string why;
        if (item && handPositionFor(item->itemID, why) < 0) {
            problems.push_back("Inventory.handsPos: item " + std::to_string(item->itemID) + " on " + t->path() +
                               " cannot be held: " + why);
        }
    }
}

void Inventory::AddItem(int ID, SceneObject& ItemGO) {
    // Checked before anything changes: an item with nowhere to go stays as it lies, never half held.
    std::string why;
    const int hand = handPositionFor(ID, why);
    if (hand < 0) {
        // insert tells whether the id is new, so repeated tries log one line. The message below
        // shares the set.
        if (toldUnholdable_.insert(ID).second) {
            log().write("Inventory on " + transform().path() + ": " + ItemGO.name() + " (item " + std::to_string(ID) +
                        ") is not picked up: " + why);
        }
        return;
    }
    // Reached only when hand position 0 exists: an id without a record falls back to it, so this
    // reports and carries on.
    if (const int record = GetDatabaseID(ID); record < 0 && toldUnholdable_.insert(ID).second) {
        log().write("Inventory on " + transform().path() + ": no item record for id " + std::to_string(ID) +
                    "; holding it at hand position 0");
    }
    // Must come before the new values are set, since DropItem works on CurrentItem and then clears
    // it, the id and the button.
    if (CurrentItem) DropItem();  // picking up always swaps
    CurrentItemID = ID;
    CurrentItem = &ItemGO;
    // Kinematic while held, so that physics does not move it out of the hand; DropItem undoes
    // this.
    if (auto* body = ItemGO.getComponent<PhysicsBody>()) body->setKinematic(true);

    currentHandPos = hand;
    Transform& held = *handsPos[static_cast<size_t>(hand)];
    // Parent first: the local zero below means the hand's place only once the hand is the parent.
    ItemGO.transform().setParent(&held);
    ItemGO.transform().setLocalPosition(vec3(0.0f));
    ItemGO.transform().setRotation(held.rotation());
    ItemGO.setLayer(itemCameraLayerID);  // the object itself; its children keep their layers
    showDropButton(true);
    traceLevel(*this, "picked up " + ItemGO.name());
}

void Inventory::DropItem() {
    SceneObject* item = CurrentItem.get();
    if (!item) return;
    item->setLayer(itemLayerID);
    CurrentItemID = -1;
    // The item ends up with no parent, not under the one it had before the pick-up.
    item->transform().setParent(nullptr);
    if (auto* body = item->getComponent<PhysicsBody>()) body->setKinematic(false);
    showDropButton(false);
    CurrentItem = nullptr;
}

// Skips the layer, parent and body steps of DropItem, because the object itself is going.
void Inventory::RemoveItem() {
    SceneObject* item = CurrentItem.get();
    if (!item) return;
    item->destroy();
    CurrentItemID = -1;
    showDropButton(false);
    CurrentItem = nullptr;
}

// Plays on the hand position's object, not on the item, so the ClipPlayer has to sit there.
void Inventory::PlayItemAnim(const std::string& animName) {
    if (currentHandPos < 0 || currentHandPos >= static_cast<int>(handsPos.size())) return;
    const Ref<Transform>& hand = handsPos[static_cast<size_t>(currentHandPos)];
    if (!hand) return;
    if (auto* clips = hand->object().getComponent<ClipPlayer>()) clips->play(animName);
}

// Returns an index into Items, not an id: with ids 5, 9, 7 a search for 7 gives 2. The first match
// wins. A result of 0 or more also proves that database is set, which handPositionFor relies on.
int Inventory::GetDatabaseID(int id) const {
    if (!database) return -1;
    for (size_t i = 0; i < database->Items.size(); ++i) {
        if (database->Items[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

// Returns a usable index into handsPos, or -1 with the reason in `why`. A record naming position 3
// when only 0 and 1 are filled gives -1, and the reason ends with "the hand positions are 0, 1".
int Inventory::handPositionFor(int id, std::string& why) const {
    const int record = GetDatabaseID(id);
    const int hand = record >= 0 ? database->Items[static_cast<size_t>(record)].handPosID : 0;
    if (hasHandPosition(hand)) return hand;
    why = record >= 0 ? "its record \"" + database->Items[static_cast<size_t>(record)].name + "\" (Items[" +
                            std::to_string(record) + "]) names hand position " + std::to_string(hand)
                      : "it has no record, so it goes to hand position 0";
    why += ", but " + handPositionsText();
    return -1;
}

bool Inventory::hasHandPosition(int index) const {
    // The range is tested before the entry is read; an entry in range may still be empty and then
    // does not count.
    return index >= 0 && index < static_cast<int>(handsPos.size()) && handsPos[static_cast<size_t>(index)];
}

std::string Inventory::handPositionsText() const {
    std::string list;
    for (int i = 0; i < static_cast<int>(handsPos.size()); ++i) {
        // With the middle one of three entries empty, the list reads "0, 2".
        if (hasHandPosition(i)) list += (list.empty() ? "" : ", ") + std::to_string(i);
    }
    return list.empty() ? "there are no hand positions" : "the hand positions are " + list;
}

void Inventory::showDropButton(bool shown) {
    if (DropButton) DropButton->setEnabled(shown);
}

}  // namespace lurk
