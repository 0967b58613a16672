#pragma once
// Content faults of the story triggers that a level still runs with: `lurk check` lists them
// (Component::checkContent), and each trigger logs its own once when it comes to life.

#include <string>
#include <vector>

namespace lurk {

class Component;

// "<type>: no trigger collider on its object; nothing can enter it" unless the component's object
// carries a collider marked isTrigger.
void requireTriggerVolume(const Component& component, const std::string& typeName, std::vector<std::string>& problems);

// Writes each of the component's checkContent problems to the log, naming its object.
void logContentProblems(const Component& component);

}  // namespace lurk
