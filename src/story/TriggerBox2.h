#pragma once
// The story trigger: when an object of one of two tags walks into the volume it shows a subtitle
// at the bottom of the screen for a while and, in the same moment, may play a sound, send a named
// message, cross-fade a clip, spawn a copy of a template and switch an object. Every action is
// optional: an empty field skips it. `triggerCount` entries fire; the entry after removes the
// trigger, and so does the first entry of an object of another tag.

#include <string>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/gui.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace lurk {

class TriggerBox2 : public Component {
public:
    static void describe(Describe<TriggerBox2>& d);
    // The subtitle's placeholder: a trigger that still shows it has no subtitle.
    static constexpr const char* kNoSubtitle = "Subtitle text here...";

    Ref<SceneObject> animationTarget;
    float audioVolume = 1.0f;
    bool isEnabled = false;
    bool gotext = false;  // the subtitle is on screen
    Ref<SceneObject> messageTarget;
    std::string playAnimation;
    const SoundClip* playAudio = nullptr;
    std::string sendMessage;
    std::string showText = kNoSubtitle;
    const ObjectTemplate* spawnGameobject = nullptr;
    // Where the copy goes; when the scene does not give it, the trigger's position plus one unit
    // along +Z, set at creation.
    vec3 spawnPosition{0.0f};
    GuiStyle style;            // built on creation from the four text fields
    Ref<SceneObject> targetgameObject;
    vec4 textColor{1.0f};
    std::string textFont;  // a font name; empty: the default font
    FontStyle textFontStyle = FontStyle::Normal;
    int textSize = 18;
    float textTime = 0.0f;  // seconds of game time; the subtitle shows for at least one frame
    std::string triggerByTag1 = "Player";
    std::string triggerByTag2;
    int triggerCount = 1;
    vec4 triggerboxColor{1.0f};  // how editing tools draw the volume; no effect on play
    bool onetime = false;        // editing state for spawnPosition

    void onCreate() override;
    void onTriggerEnter(Collider& other) override;
    void onGui() override;
    void checkContent(std::vector<std::string>& problems) const override;

    // Where the subtitle is drawn on a screen of this width and height: 200 by 100 pixels,
    // centred across, its top 100 pixels above the bottom.
    static GuiRect subtitleRect(float screenWidth, float screenHeight);

    void setSpawnPosition(const vec3& position);  // the scene's spawnPosition

private:
    Sequence textCount();
    bool spawnPositionGiven_ = false;
    bool subtitleTraced_ = true;  // the level trace has told of the subtitle now showing
};

}  // namespace lurk
