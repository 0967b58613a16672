#pragma once
// The mission levels' screen fader: the player fades the level in at its start and out when he
// dies; the fade-out freezes the game behind the restart panel, whose button reloads the level.

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace lurk {

class LevelLoadFade : public Component {
public:
    static void describe(Describe<LevelLoadFade>& d);

    Ref<SceneObject> restartMenu;       // content
    bool isPaused = false;              // the restart panel is up and the game frozen
    Ref<SceneObject> LevelLoadFadeobj;  // content: the full-screen overlay
    Ref<Image> fadeImage;               // content: the overlay's image

    // The render layer the overlay is drawn on, above the level.
    static constexpr int kOverlayLayer = 14;
    // A fade-in holds until the level has run this long, so its first frames happen behind black.
    static constexpr float kFadeInDelay = 0.8f;

    void FadeAndLoadLevel(vec4 color, float fadeLength, bool fadeIn);
    void SendRestart();
    void RetGame();

private:
    Sequence FadeIn(float fadeLength);
    Sequence FadeOut(float fadeLength);

    void setAlpha(float alpha);
    void hideOverlay();
};

}  // namespace lurk
