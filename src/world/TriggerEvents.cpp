/*
 * Fires one action list when the player first enters the volume and another when a save restores
 * it as already fired. Both routes share the activated flag, so a restored trigger does not repeat
 * its entry actions.
 */
#include "world/TriggerEvents.h"

#include "platform/physics.h"
#include "platform/scene.h"
#include "world/SaveRecord.h"

namespace lurk {

namespace {
// The trigger's record, after its "id": whether it has fired.
constexpr SaveRecordNames<1> kRecord{"state"};
}  // namespace

void TriggerEvents::describe(Describe<TriggerEvents>& d) {
    d.field("interactEvent", &TriggerEvents::interactEvent)
        .field("OnSaveEvent", &TriggerEvents::OnSaveEvent)
        .method("LoadState", &TriggerEvents::LoadState);
}

void TriggerEvents::onTriggerEnter(Collider& other) {
    if (activated || !other.object().compareTag("Player")) return;
    // Set before the list runs, so an entry caused by its actions finds the trigger already used.
    activated = true;
    interactEvent.invoke();
}

void TriggerEvents::LoadState() {
    if (activated) OnSaveEvent.invoke();
}

void TriggerEvents::writeRecord(xml::Node& record) const { SaveRecordWriter(record, kRecord).truth(activated); }

bool TriggerEvents::restoreRecord(const xml::Node& record, std::string& problem) {
    SaveRecordReader read(record, kRecord);
    const bool saved = read.truth();
    if (!read.complete(problem)) return false;
    // Assigned before LoadState, which reads it; a saved false makes the trigger ready to fire
    // again.
    activated = saved;
    LoadState();
    return true;
}

}  // namespace lurk
