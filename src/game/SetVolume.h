#pragma once
// The menu's music-volume slider: shows the stored music volume and stores each change.

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lurk {

class SetVolume : public Component {
public:
    static void describe(Describe<SetVolume>& d);
    Ref<Slider> slider;  // content

    void onFirstFrame() override;
    void SetLevel(float sliderValue);
};

}  // namespace lurk
