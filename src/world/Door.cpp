/*
 * Runs a door as a small state machine with two separate holds, the locked flag and locksCount.
 * InteractDoor moves the state and plays the clips, UnlockDoor clears the flag, and UpdateState
 * acts on the count. LoadState brings clip, blocker and body in line with values already set,
 * which is why restoreRecord calls it last. DoorSiders passes a use on to its door together with
 * its side.
 */
#include "world/Door.h"

#include "platform/level_trace.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "world/SaveRecord.h"

namespace lurk {

namespace {
// The door's record, after its "id".
constexpr SaveRecordNames<3> kRecord{"locked", "state", "locks"};
}  // namespace

void Door::describe(Describe<Door>& d) {
    d.field("animationDoor", &Door::animationDoor)
        .field("openNameA", &Door::openNameA)
        .field("openNameB", &Door::openNameB)
        .field("closeNameA", &Door::closeNameA)
        .field("closeNameB", &Door::closeNameB)
        .field("tryOpenName", &Door::tryOpenName)
        .field("locked", &Door::locked)
        .field("openSound", &Door::openSound)
        .field("closeSound", &Door::closeSound)
        .field("tryOpenSound", &Door::tryOpenSound)
        .field("unlockSound", &Door::unlockSound)
        .field("keyID", &Door::keyID)
        .field("locksCount", &Door::locksCount)
        .field("onUnlock", &Door::onUnlock)
        .method("InteractDoor", &Door::InteractDoor)
        .method("UnlockDoor", &Door::UnlockDoor)
        .method("UpdateState", &Door::UpdateState)
        .method("LoadState", &Door::LoadState);
}

// state is not a described field, so a door begins closed unless a restore follows.
void Door::onCreate() {
    state = State::Closed;
    updateBlocker();
}

void Door::updateBlocker() {
    // Agents walk through a doorway only while its door is open.
    if (auto* blocker = object().getComponent<NavigationBlocker>()) blocker->blocking = state == State::Closed;
}

void Door::InteractDoor(int sideID) {
    if (animationDoor && animationDoor->isPlaying()) return;  // a press mid-swing is dropped
    // Either hold is enough to refuse: with locked false and locksCount 2 the try clip plays and
    // the state stays. The test comes before the choice below, so a held door that stands open is
    // not closed either.
    if (locked || locksCount != 0) {
        playAtDoor(tryOpenSound);
        if (animationDoor) animationDoor->play(tryOpenName);
        return;
    }
    if (state != State::Closed) {
        playAtDoor(closeSound);
        // The closing clip follows the side the door was opened to, not sideID, so state has to be
        // read before the next line overwrites it.
        if (animationDoor) animationDoor->play(state == State::OpenTowardsA ? closeNameA : closeNameB);
        state = State::Closed;
    } else {
        playAtDoor(openSound);
        if (animationDoor) animationDoor->play(sideID == 0 ? openNameA : openNameB);
        state = sideID == 0 ? State::OpenTowardsA : State::OpenTowardsB;
        traceLevel(*this, transform().path() + " opened");
    }
    updateBlocker();
}

void Door::UnlockDoor() {
    playAtDoor(unlockSound);
    const bool wasLocked = locked;
    // Cleared before onUnlock runs, so an action that uses the door finds the key lock already
    // undone. locksCount is untouched and can still hold the door.
    locked = false;
    traceLevel(*this, transform().path() + " unlocked");
    if (wasLocked) onUnlock.invoke();  // a second call undoes nothing
}

// Reads the count without changing it: at 1 nothing happens, at 0 the body is released.
void Door::UpdateState() {
    if (locksCount <= 0) releaseBody();
}

// Shows an open door by playing its opening clip, without the sound. A closed door plays nothing.
void Door::LoadState() {
    updateBlocker();
    if (animationDoor) {
        if (state == State::OpenTowardsA) animationDoor->play(openNameA);
        if (state == State::OpenTowardsB) animationDoor->play(openNameB);
    }
    if (locksCount <= 0) releaseBody();
}

// The values go out in the order of kRecord, and restoreRecord reads them in that same order;
// change all three together.
void Door::writeRecord(xml::Node& record) const {
    SaveRecordWriter write(record, kRecord);
    write.truth(locked);
    write.integer(state);
    write.integer(locksCount);
}

bool Door::restoreRecord(const xml::Node& record, std::string& problem) {
    SaveRecordReader read(record, kRecord);
    const bool savedLocked = read.truth();
    const int savedState = read.integer();
    const int savedLocks = read.integer();
    if (!read.complete(problem)) return false;
    // Set directly and not through UnlockDoor, so a restore makes no unlock sound or trace.
    locked = savedLocked;
    state = savedState;
    locksCount = savedLocks;
    LoadState();
    return true;
}

void Door::playAtDoor(const SoundClip* sound) { audio().playClipAtPoint(sound, transform().position()); }

// Hands the body over to the physics simulation; nothing in this class makes it kinematic again.
void Door::releaseBody() {
    if (auto* body = object().getComponent<PhysicsBody>()) body->setKinematic(false);
}

void DoorSiders::describe(Describe<DoorSiders>& d) {
    d.field("doorSideID", &DoorSiders::doorSideID)
        .field("genDoor", &DoorSiders::genDoor)
        .method("InteractWithDoor", &DoorSiders::InteractWithDoor);
}

void DoorSiders::InteractWithDoor() {
    if (genDoor) genDoor->InteractDoor(doorSideID);
}

}  // namespace lurk
