#include "story/JumpscareTrigger.h"

#include "platform/physics.h"
#include "story/story_content.h"

namespace lurk {

namespace {
constexpr float kLingerSeconds = 0.1f;
}  // namespace

void JumpscareTrigger::describe(Describe<JumpscareTrigger>& d) {
    describeFlash(d);
    d.field("firstTime", &JumpscareTrigger::firstTime).field("secondTime", &JumpscareTrigger::secondTime);
}

void JumpscareTrigger::onCreate() { logContentProblems(*this); }

void JumpscareTrigger::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("Player")) start(scare());
}

void JumpscareTrigger::checkContent(std::vector<std::string>& problems) const {
    requireTriggerVolume(*this, "JumpscareTrigger", problems);
}

Sequence JumpscareTrigger::scare() {
    co_await start(flash(firstTime, secondTime));
    co_await seconds(kLingerSeconds);
    // The player's own return to the volume at a flash's end is an entry: with a lead-in below
    // the linger time its scare may be showing now; going hands the view back (onDisable).
    object().destroy();
}

}  // namespace lurk
