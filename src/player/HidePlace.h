#pragma once
// A bed or chest the player hides in. Entering puts him at a spot inside with narrowed look
// limits; "Unhide" puts him at a spot outside. While the player's hidePlace points here the enemy
// can neither see nor notice him.

#include <string>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace lurk {

class PlayerController;

enum class HidePlaceType : int32_t { bed = 0, chest = 1 };

template <>
struct FieldCodec<HidePlaceType> {
    static void read(const Json& j, HidePlaceType& out, ContentReader& r);
};

class HidePlace : public Component {
public:
    static void describe(Describe<HidePlace>& d);

    HidePlaceType hidePlaceType = HidePlaceType::bed;  // content
    Ref<Transform> enterPlace;     // content: where the player hides, and his heading there
    Ref<Transform> outPlace;       // content: where he stands when he leaves
    Ref<Transform> enemyPosition;  // content: where the enemy waits and kills
    int enemyAnimationState = 0;   // content: the enemy's "HitID" for a kill here (bed)
    std::string cameraAnimationName;  // content: the camera's clip for a kill here (bed)
    vec2 clampCameraX{0.0f};       // content: horizontal look limits, offsets from enterPlace's heading
    vec2 clampCameraY{0.0f};       // content: vertical look limits while hidden
    const SoundClip* hideSound = nullptr;    // content, optional
    const SoundClip* unhideSound = nullptr;  // content, optional
    Ref<ClipPlayer> hidePlaceAnimation;      // content, optional
    std::string hidePlaceHideAnimationName;   // content
    std::string hidePlaceUnhideAnimationName; // content
    Ref<PlayerController> player;  // the object tagged "Player", taken at creation

    void onCreate() override;
    void checkContent(std::vector<std::string>& problems) const override;

    void Interact();  // the player enters
    void ExitHidePlace();

private:
    void playClipAndSound(const std::string& clip, const SoundClip* sound);
};

}  // namespace lurk
