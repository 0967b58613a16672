#pragma once
// A trigger volume that fires its action list the first time the player walks into it.

#include <string>

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/registry.h"
#include "platform/xml.h"

namespace lurk {

class TriggerEvents : public Component {
public:
    static void describe(Describe<TriggerEvents>& d);
    ActionList interactEvent;  // content: fired on the first entry
    bool activated = false;
    ActionList OnSaveEvent;    // content: fired when a saved game restores an activated trigger

    void onTriggerEnter(Collider& other) override;
    void LoadState();

    // Its record in the save file, and the restore from it, which then runs LoadState. Every
    // value is read before any is applied, so a record that fails (`problem` says why) changes nothing.
    void writeRecord(xml::Node& record) const;
    bool restoreRecord(const xml::Node& record, std::string& problem);
};

}  // namespace lurk
