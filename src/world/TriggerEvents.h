#pragma once
// A trigger volume that fires its action list the first time the player walks into it.

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class TriggerEvents : public Component {
public:
    static void describe(Describe<TriggerEvents>& d);
    ActionList interactEvent;  // content: fired on the first entry
    bool activated = false;
    ActionList OnSaveEvent;    // content: fired when a saved game restores an activated trigger

    void onTriggerEnter(Collider& other) override;
    void LoadState();
};

}  // namespace lurk
