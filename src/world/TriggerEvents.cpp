#include "world/TriggerEvents.h"

#include "platform/physics.h"
#include "platform/scene.h"

namespace lurk {

void TriggerEvents::describe(Describe<TriggerEvents>& d) {
    d.field("interactEvent", &TriggerEvents::interactEvent)
        .field("OnSaveEvent", &TriggerEvents::OnSaveEvent)
        .method("LoadState", &TriggerEvents::LoadState);
}

void TriggerEvents::onTriggerEnter(Collider& other) {
    if (activated || !other.object().compareTag("Player")) return;
    activated = true;
    interactEvent.invoke();
}

void TriggerEvents::LoadState() {
    if (activated) OnSaveEvent.invoke();
}

}  // namespace lurk
