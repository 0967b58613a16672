/*
 * Ties each component class of this folder to the name it is registered under.
 */
#include "story/register.h"

#include "story/EscapeHelpText.h"
#include "story/JumpScare.h"
#include "story/JumpscareMM.h"
#include "story/JumpscareNew.h"
#include "story/JumpscareTrigger.h"
#include "story/Notice.h"
#include "story/TriggerBox2.h"

namespace lurk {

void registerStoryFolder(Registry& registry) {
    // The names are written out as strings, so renaming a class leaves its registered name as it
    // was until the string changes too.
    registry.add<TriggerBox2>("TriggerBox2");
    registry.add<JumpScare>("JumpScare");
    registry.add<JumpscareTrigger>("JumpscareTrigger");
    registry.add<JumpscareNew>("JumpscareNew");
    registry.add<JumpscareMM>("JumpscareMM");
    registry.add<EscapeHelpText>("EscapeHelpText");
    registry.add<Notice>("Notice");
}

}  // namespace lurk
