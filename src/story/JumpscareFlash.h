#pragma once
// What the timed jump scares share: the four objects of a flash and the two steps that cut the
// view to the scare camera and back. A flash switches the player object off, so its controller,
// camera and input stand still while the scare image shows.

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/registry.h"
#include "platform/scene_object.h"

namespace lurk {

class JumpscareFlash : public Component {
public:
    Ref<AudioSource> JS_Sound;     // played from its start at each flash
    Ref<SceneObject> JS_Player;    // inactive during a flash
    Ref<SceneObject> JS_Cam;       // active during a flash
    Ref<SceneObject> JS_Image;     // active during a flash

    template <class T>
    static void describeFlash(Describe<T>& d) {
        d.field("JS_Sound", &JumpscareFlash::JS_Sound)
            .field("JS_Player", &JumpscareFlash::JS_Player)
            .field("JS_Cam", &JumpscareFlash::JS_Cam)
            .field("JS_Image", &JumpscareFlash::JS_Image);
    }

    // Switched off or destroyed mid-flash, a scare hands the view back: its sequence ends with it,
    // and the player would otherwise stay switched off for good.
    void onDisable() override;

    void flashOn();
    void flashOff();
    // Between a flash on and the next flash off: the view is the scare's, the player is off.
    bool showing() const { return showing_; }

protected:
    // Waits `lead` seconds of game time, flashes on, waits `length`, flashes off. Each wait lasts
    // into a later frame even when it is zero: a zero lead flashes on the next frame, and a zero
    // length still shows the scare for one frame.
    Sequence flash(float lead, float length);

private:
    bool showing_ = false;
};

}  // namespace lurk
