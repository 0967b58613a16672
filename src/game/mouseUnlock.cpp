/*
 * Unlocks and shows the cursor on the first frame; content sets no fields.
 */
#include "game/mouseUnlock.h"

#include "platform/input.h"

namespace lurk {

void mouseUnlock::describe(Describe<mouseUnlock>&) {}

void mouseUnlock::onFirstFrame() {
    input().setCursorLock(CursorLock::None);
    input().setCursorVisible(true);
}

}  // namespace lurk
