#pragma once
// A door that opens towards either side by playing clips. It can carry a key lock (`locked`,
// opened with the item `keyID`) and be held shut by any number of separate Locks
// (`locksCount`). state: 0 closed, 1 open towards side A, 2 open towards side B.

#include <string>

#include "platform/action_list.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/registry.h"
#include "platform/xml.h"

namespace lurk {

class Door : public Component {
public:
    static void describe(Describe<Door>& d);

    Ref<ClipPlayer> animationDoor;  // content
    std::string openNameA, openNameB, closeNameA, closeNameB, tryOpenName;  // content: clip names
    bool locked = false;  // content: the key lock is engaged
    const SoundClip* openSound = nullptr;
    const SoundClip* closeSound = nullptr;
    const SoundClip* tryOpenSound = nullptr;
    const SoundClip* unlockSound = nullptr;
    int keyID = 0;       // content
    // state's values (an integer, as content and the save file see it).
    struct State {
        static constexpr int Closed = 0;
        static constexpr int OpenTowardsA = 1;
        static constexpr int OpenTowardsB = 2;
    };
    int state = State::Closed;
    int locksCount = 0;  // content: the Locks still holding the door
    ActionList onUnlock;  // content: fired when the key lock is undone (not when a save restores it)

    void onCreate() override;

    void InteractDoor(int sideID);
    void UnlockDoor();
    void UpdateState();
    void LoadState();

    // Its record in the save file, and the restore from it, which then runs LoadState. Every
    // value is read before any is applied, so a record that fails (`problem` says why) changes nothing.
    void writeRecord(xml::Node& record) const;
    bool restoreRecord(const xml::Node& record, std::string& problem);

private:
    void playAtDoor(const SoundClip* sound);
    void updateBlocker();
    void releaseBody();
};

// One side of a door: the target the player (or the enemy) uses it from.
class DoorSiders : public Component {
public:
    static void describe(Describe<DoorSiders>& d);
    int doorSideID = 0;  // content: 0 side A, anything else side B
    Ref<Door> genDoor;   // content

    void InteractWithDoor();
};

}  // namespace lurk
