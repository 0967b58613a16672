/*
 * Plays one flash of the base class from the first frame, with no trigger volume involved.
 */
#include "story/JumpscareNew.h"

namespace lurk {

void JumpscareNew::describe(Describe<JumpscareNew>& d) {
    describeFlash(d);
    d.field("firstTime", &JumpscareNew::firstTime).field("secondTime", &JumpscareNew::secondTime);
}

void JumpscareNew::onFirstFrame() { start(flash(firstTime, secondTime)); }

}  // namespace lurk
