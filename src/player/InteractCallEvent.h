#pragma once
// An action list on a world object that the interaction probe (or any scene binding) runs: hide
// places, puzzle blocks, switches and story objects are made usable this way.

#include <string>

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class InteractCallEvent : public Component {
public:
    static void describe(Describe<InteractCallEvent>& d);
    ActionList interactEvent;  // content
    std::string prompt = "Use";  // content: what the probe's prompt calls using it ("Hide", "Slide")

    void InteractCall() { interactEvent.invoke(); }
};

}  // namespace lurk
