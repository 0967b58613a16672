/*
 * Gathers content problems as lines of text and logs them, leaving each component's checkContent
 * to say what is wrong.
 */
#include "story/story_content.h"

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene_object.h"

namespace lurk {

void requireTriggerVolume(const Component& component, const std::string& typeName, std::vector<std::string>& problems) {
    for (const Collider* collider : component.object().getComponents<Collider>()) {
        // One trigger collider is enough; the others may be solid.
        if (collider->isTrigger) return;
    }
    problems.push_back(typeName + ": no trigger collider on its object; nothing can enter it");
}

void logContentProblems(const Component& component) {
    std::vector<std::string> problems;
    // With no problems the list stays empty and nothing is logged.
    component.checkContent(problems);
    for (const std::string& problem : problems) component.log().write(component.transform().path() + ": " + problem);
}

}  // namespace lurk
