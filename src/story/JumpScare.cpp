/*
 * Turns an entry into a sequence that shows, waits, hides and destroys; a scare may lack its
 * object or its sound.
 */
#include "story/JumpScare.h"

#include "story/story_content.h"

namespace lurk {

namespace {
constexpr float kScareSeconds = 2.0f;
}  // namespace

void JumpScare::describe(Describe<JumpScare>& d) {
    d.field("jumpScareOBJ", &JumpScare::jumpScareOBJ).field("audioSource", &JumpScare::audioSource);
}

void JumpScare::onCreate() { logContentProblems(*this); }

void JumpScare::onTriggerEnter(Collider&) { start(scare()); }

void JumpScare::checkContent(std::vector<std::string>& problems) const {
    requireTriggerVolume(*this, "JumpScare", problems);
}

Sequence JumpScare::scare() {
    if (jumpScareOBJ) jumpScareOBJ->setActive(true);
    if (audioSource) audioSource->play();
    co_await seconds(kScareSeconds);
    // Hidden by hand, because the scare object need not hang under the trigger's own object, which
    // goes next.
    if (jumpScareOBJ) jumpScareOBJ->setActive(false);
    object().destroy();
}

}  // namespace lurk
