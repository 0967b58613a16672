#pragma once
// A level's start text for a few seconds, and its help text while the player holds "Help".

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/scene_object.h"

namespace lurk {

class EscapeHelpText : public Component {
public:
    static void describe(Describe<EscapeHelpText>& d);

    Ref<SceneObject> textHelp;   // content: shown with the start text
    Ref<SceneObject> startText;  // content
    Ref<SceneObject> textObject; // content: the help text
    int waitTime = 0;            // content: whole seconds the help text outlasts a held frame
    int waitTimeOld = 0;         // content: whole seconds the start texts show

    void onFirstFrame() override;
    void onFrame() override;

private:
    Sequence HideStartText();
    Sequence HideHelpText();
};

}  // namespace lurk
