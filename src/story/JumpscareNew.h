#pragma once
// A jump scare that starts on its first frame: a scene arms it by leaving its object off and
// switching it on later. `firstTime` seconds on, the view cuts to the scare for `secondTime`
// seconds; then the component idles.

#include "story/JumpscareFlash.h"

namespace lurk {

class JumpscareNew : public JumpscareFlash {
public:
    static void describe(Describe<JumpscareNew>& d);

    float firstTime = 0.0f;   // seconds from the first frame to the flash
    float secondTime = 0.0f;  // seconds the flash lasts

    void onFirstFrame() override;
};

}  // namespace lurk
