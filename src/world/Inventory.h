#pragma once
// The player's one-item inventory: the item in the hands, parented to a hand position. Holding
// an item is what having it means; locks and key-locked doors test the id in the hands.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lurk {

class ItemsDatabase;

class Inventory : public Component {
public:
    static void describe(Describe<Inventory>& d);

    std::vector<Ref<Transform>> handsPos;  // content
    Ref<ItemsDatabase> database;           // content
    int CurrentItemID = -1;                // -1: empty hands
    Ref<SceneObject> CurrentItem;
    int itemCameraLayerID = 0;             // content: the layer the item camera draws
    int itemLayerID = 0;                   // content: the layer a dropped item goes back to
    int currentHandPos = 0;
    Ref<Image> DropButton;                 // content: shown exactly while an item is held

    void onCreate() override;

    // Takes the object into the hands, dropping whatever was held.
    void AddItem(int ID, SceneObject& ItemGO);
    void DropItem();
    void RemoveItem();  // the held item is used up
    void PlayItemAnim(const std::string& animName);
    int GetDatabaseID(int id) const;

private:
    void showDropButton(bool shown);
};

}  // namespace lurk
