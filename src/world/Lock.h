#pragma once
// A separate lock that holds a door shut. The right item in the player's hands opens it once;
// it then drops away (its physics body is released) and counts its door down.

#include <string>

#include "platform/action_list.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/registry.h"
#include "platform/xml.h"

namespace lurk {

class Door;

class Lock : public Component {
public:
    static void describe(Describe<Lock>& d);

    Ref<Door> door;                 // content; may be empty
    int needItem = 0;               // content
    bool removeAfterOpen = false;   // content: the held item is used up
    bool isOpen = false;
    Ref<ClipPlayer> lockAnimation;  // taken from the lock's own object at creation
    std::string unlockAnim;         // content
    bool playItemAnim = false;      // content
    std::string itemAnimation;      // content: the hand clip
    const SoundClip* unlockSound = nullptr;
    std::string useText = "Unlock";  // content: the probe's prompt while the right item is in hand
    ActionList onUnlock;             // content: fired when the lock opens (not when a save restores it)

    void onCreate() override;

    void UnlockLock();
    void UnlockEvent();
    void LoadState();

    // Its record in the save file, and the restore from it, which then runs LoadState. Every
    // value is read before any is applied, so a record that fails (`problem` says why) changes nothing.
    void writeRecord(xml::Node& record) const;
    bool restoreRecord(const xml::Node& record, std::string& problem);
};

}  // namespace lurk
