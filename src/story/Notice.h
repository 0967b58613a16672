#pragma once
// A line of text at the bottom of the screen that a level's action lists call: "The bolt slides
// back." when a puzzle is solved. Show switches the text on, plays the sound and switches the
// text off `showTime` seconds of game time later; a later Show starts the time again.

#include <string>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lurk {

class Notice : public Component {
public:
    static void describe(Describe<Notice>& d);

    Ref<Text> text;                   // content: the widget it writes to
    float showTime = 3.0f;            // content: seconds of game time; 0 shows it for one frame
    const SoundClip* sound = nullptr; // content: played once at each Show

    void onDisable() override;

    void Show(const std::string& line);

private:
    Sequence HideLater();
    void hide();

    bool showing_ = false;
};

}  // namespace lurk
