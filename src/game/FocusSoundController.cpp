/*
 * Turns the focus and pause callbacks into one audio switch; both end in silence, so whichever
 * callback came last decides whether sound runs.
 */
#include "game/FocusSoundController.h"

#include "game/PreferenceKeys.h"
#include "platform/audio.h"

namespace lurk {

void FocusSoundController::describe(Describe<FocusSoundController>&) {}

void FocusSoundController::onApplicationFocus(bool focused) { silence(!focused); }

void FocusSoundController::onApplicationPause(bool paused) { silence(paused); }

void FocusSoundController::silence(bool silent) {
    audio().setPaused(silent);
    audio().setMasterVolume(read(prefs(), keys::Volume));
}

}  // namespace lurk
