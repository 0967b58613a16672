#include "world/Lock.h"

#include "platform/level_trace.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "world/Door.h"
#include "world/SaveRecord.h"

namespace lurk {

namespace {
// The lock's record, after its "id": where it lies, and whether it is open.
constexpr SaveRecordNames<7> kRecord{"x", "y", "z", "rx", "ry", "rz", "lockState"};
}  // namespace

void Lock::describe(Describe<Lock>& d) {
    d.field("door", &Lock::door)
        .field("needItem", &Lock::needItem)
        .field("removeAfterOpen", &Lock::removeAfterOpen)
        .field("unlockAnim", &Lock::unlockAnim)
        .field("playItemAnim", &Lock::playItemAnim)
        .field("itemAnimation", &Lock::itemAnimation)
        .field("unlockSound", &Lock::unlockSound)
        .field("useText", &Lock::useText)
        .field("onUnlock", &Lock::onUnlock)
        .method("UnlockLock", &Lock::UnlockLock)
        .method("UnlockEvent", &Lock::UnlockEvent)
        .method("LoadState", &Lock::LoadState);
}

void Lock::onCreate() { lockAnimation = object().getComponent<ClipPlayer>(); }

void Lock::UnlockLock() {
    // A lock counts its door down once: an action list may call this again (a puzzle solved anew
    // after a restore), and a count below zero would hold the door shut for good.
    if (isOpen) return;
    if (door) {
        door->locksCount -= 1;
        door->UpdateState();
    }
    isOpen = true;
    traceLevel(*this, transform().path() + " opened");
    audio().playClipAtPoint(unlockSound, transform().position());
    UnlockEvent();
    onUnlock.invoke();
}

void Lock::UnlockEvent() {
    if (auto* body = object().getComponent<PhysicsBody>()) body->setKinematic(false);
    if (lockAnimation) lockAnimation->play(unlockAnim);
}

void Lock::LoadState() {
    if (isOpen) UnlockEvent();  // the door's own saved count already holds it
}

void Lock::writeRecord(xml::Node& record) const {
    SaveRecordWriter write(record, kRecord);
    write.point(transform().position());
    write.point(transform().eulerAngles());
    write.truth(isOpen);
}

bool Lock::restoreRecord(const xml::Node& record, std::string& problem) {
    SaveRecordReader read(record, kRecord);
    const vec3 position = read.point();
    const vec3 angles = read.point();
    const bool open = read.truth();
    if (!read.complete(problem)) return false;
    transform().setPosition(position);
    transform().setEulerAngles(angles);
    isOpen = open;
    LoadState();
    return true;
}

}  // namespace lurk
