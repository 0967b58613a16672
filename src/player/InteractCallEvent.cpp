/*
 * Publishes the action list, its prompt text and the call that runs the list under fixed names.
 */
#include "player/InteractCallEvent.h"

namespace lurk {

void InteractCallEvent::describe(Describe<InteractCallEvent>& d) {
    d.field("interactEvent", &InteractCallEvent::interactEvent)
        .field("prompt", &InteractCallEvent::prompt)
        .method("InteractCall", &InteractCallEvent::InteractCall);
}

}  // namespace lurk
