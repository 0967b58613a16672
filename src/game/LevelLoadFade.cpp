/*
 * Drives a full-screen overlay by changing its image's alpha frame by frame. FadeAndLoadLevel
 * prepares the overlay and starts one of two sequences, FadeIn from opaque to clear or FadeOut
 * from clear to opaque. FadeOut also calls SendRestart, which raises the restart panel, and a
 * further SendRestart then reloads the level through RetGame.
 */
#include "game/LevelLoadFade.h"

#include <algorithm>

#include "platform/scenes.h"
#include "platform/time.h"

namespace lurk {

void LevelLoadFade::describe(Describe<LevelLoadFade>& d) {
    d.field("restartMenu", &LevelLoadFade::restartMenu)
        .field("LevelLoadFadeobj", &LevelLoadFade::LevelLoadFadeobj)
        .field("fadeImage", &LevelLoadFade::fadeImage)
        .method("SendRestart", &LevelLoadFade::SendRestart)
        .method("RetGame", &LevelLoadFade::RetGame);
}

// Starts the fade and returns; no level is loaded here. The alpha in color holds only until the
// sequence first sets its own.
void LevelLoadFade::FadeAndLoadLevel(vec4 color, float fadeLength, bool fadeIn) {
    if (LevelLoadFadeobj) {
        LevelLoadFadeobj->setLayer(kOverlayLayer);
        LevelLoadFadeobj->setActive(true);
    }
    if (fadeImage) {
        fadeImage->color = color;
    }
    start(fadeIn ? FadeIn(fadeLength) : FadeOut(fadeLength));
}

void LevelLoadFade::SendRestart() {
    if (isPaused) {
        RetGame();
        return;
    }
    isPaused = true;
    if (restartMenu) {
        restartMenu->setActive(true);
    }
    time().setTimeScale(0.0f);
}

void LevelLoadFade::RetGame() {
    // The time scale outlives the scene: left at 0, the reloaded level would start frozen.
    time().setTimeScale(1.0f);
    scenes().load(scenes().activeIndex());
}

Sequence LevelLoadFade::FadeIn(float fadeLength) {
    float t = 0.0f;
    while (t < fadeLength) {
        // Time before the delay does not count towards the fade. With a length of 2 s, the overlay
        // is at alpha 0.75 after 0.5 s of counted time and clears about 2.8 s into the level. A
        // length of zero skips the loop, and with it the division.
        if (time().sinceLevelLoad() > kFadeInDelay) {
            t += time().frameTime();
            setAlpha(1.0f - t / fadeLength);
        }
        co_await nextFrame();
    }
    hideOverlay();
}

Sequence LevelLoadFade::FadeOut(float fadeLength) {
    setAlpha(0.0f);
    SendRestart();
    float t = 0.0f;
    while (t < fadeLength) {
        t += time().frameTime();
        setAlpha(t / fadeLength);
        co_await nextFrame();
    }
    co_await seconds(1.0f);
    hideOverlay();
}

void LevelLoadFade::setAlpha(float alpha) {
    if (fadeImage) {
        // The last frame usually overshoots: t = 2.02 of 2 s gives -0.01 in a fade-in, which
        // becomes 0.
        fadeImage->color.a = std::clamp(alpha, 0.0f, 1.0f);
    }
}

void LevelLoadFade::hideOverlay() {
    if (LevelLoadFadeobj) {
        LevelLoadFadeobj->setActive(false);
    }
}

}  // namespace lurk
