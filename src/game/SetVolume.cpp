/*
 * Keeps a slider and the stored music volume in step, applying changes as the master volume.
 */
#include "game/SetVolume.h"

#include "game/PreferenceKeys.h"
#include "platform/audio.h"

namespace lurk {

void SetVolume::describe(Describe<SetVolume>& d) {
    d.field("slider", &SetVolume::slider).method("SetLevel", &SetVolume::SetLevel);
}

void SetVolume::onFirstFrame() {
    // Shows 0.75 while no music volume is stored.
    if (slider) slider->setValue(read(prefs(), keys::MusicVolume));
}

void SetVolume::SetLevel(float sliderValue) {
    write(prefs(), keys::MusicVolume, sliderValue);
    audio().setMasterVolume(sliderValue);
}

}  // namespace lurk
