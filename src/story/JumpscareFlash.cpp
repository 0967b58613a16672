/*
 * Switches between the player and the scare objects, with showing_ telling onDisable whether there
 * is a flash to undo. The flash sequence puts one wait before each of the two switches, and each
 * object reference may be empty.
 */
#include "story/JumpscareFlash.h"

#include "platform/level_trace.h"
#include "story/LaterFrameWait.h"

namespace lurk {

void JumpscareFlash::flashOn() {
    if (JS_Sound) JS_Sound->play();
    if (JS_Cam) JS_Cam->setActive(true);
    if (JS_Player) JS_Player->setActive(false);
    if (JS_Image) JS_Image->setActive(true);
    showing_ = true;
    traceLevel(*this, "jump scare");
}

void JumpscareFlash::flashOff() {
    if (JS_Cam) JS_Cam->setActive(false);
    if (JS_Player) JS_Player->setActive(true);
    if (JS_Image) JS_Image->setActive(false);
    // Cleared here so that a later onDisable does not switch the player on again.
    showing_ = false;
}

void JumpscareFlash::onDisable() {
    // Not while the level itself goes: the player is going with it.
    if (showing_ && !(JS_Player && JS_Player->isDestroyPending())) flashOff();
}

Sequence JumpscareFlash::flash(float lead, float length) {
    co_await start(waitIntoLaterFrame(time(), lead));
    flashOn();
    co_await start(waitIntoLaterFrame(time(), length));
    flashOff();
}

}  // namespace lurk
