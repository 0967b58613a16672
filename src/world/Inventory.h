#pragma once
// The player's one-item inventory: the item in the hands, parented to a hand position. Holding
// an item is what having it means; locks and key-locked doors test the id in the hands.

#include <set>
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
    // Names each item of the scene whose record puts it at a hand position there is not.
    void checkContent(std::vector<std::string>& problems) const override;

    // Takes the object into the hands, dropping whatever was held. An item whose hand position
    // does not exist is left where it is (the log says why, once per item id).
    void AddItem(int ID, SceneObject& ItemGO);
    void DropItem();
    void RemoveItem();  // the held item is used up
    void PlayItemAnim(const std::string& animName);
    int GetDatabaseID(int id) const;

private:
    void showDropButton(bool shown);
    // Where the item of this id is held: its record's hand position (0 with no record); -1, with
    // the reason in `why`, when that position does not exist.
    int handPositionFor(int id, std::string& why) const;
    bool hasHandPosition(int index) const;
    std::string handPositionsText() const;

    std::set<int> toldUnholdable_;  // item ids whose pick-up failure the log has told
};

}  // namespace lurk
