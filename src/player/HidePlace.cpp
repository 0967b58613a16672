/*
 * Moves the player into and out of a hiding spot and swaps his look limits to match. Creation
 * finds the player by tag; Interact and ExitHidePlace act through that reference and do nothing
 * while it is empty. The two are halves of one exchange over the player's hidePlace, clampXaxis
 * and clampByY, so whatever entry narrows, exit has to widen again.
 */
#include "player/HidePlace.h"

#include "platform/level_trace.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "player/PlayerController.h"

namespace lurk {

void FieldCodec<HidePlaceType>::read(const Json& j, HidePlaceType& out, ContentReader& r) {
    if (j == "bed" || j == 0) {
        out = HidePlaceType::bed;
    } else if (j == "chest" || j == 1) {
        out = HidePlaceType::chest;
    } else {
        // Any other value is reported and leaves out unassigned here.
        r.expected("\"bed\" or \"chest\"", j);
    }
}

void HidePlace::describe(Describe<HidePlace>& d) {
    d.field("hidePlaceType", &HidePlace::hidePlaceType)
        .field("enterPlace", &HidePlace::enterPlace)
        .field("outPlace", &HidePlace::outPlace)
        .field("enemyPosition", &HidePlace::enemyPosition)
        .field("enemyAnimationState", &HidePlace::enemyAnimationState)
        .field("cameraAnimationName", &HidePlace::cameraAnimationName)
        .field("clampCameraX", &HidePlace::clampCameraX)
        .field("clampCameraY", &HidePlace::clampCameraY)
        .field("hideSound", &HidePlace::hideSound)
        .field("unhideSound", &HidePlace::unhideSound)
        .field("hidePlaceAnimation", &HidePlace::hidePlaceAnimation)
        .field("hidePlaceHideAnimationName", &HidePlace::hidePlaceHideAnimationName)
        .field("hidePlaceUnhideAnimationName", &HidePlace::hidePlaceUnhideAnimationName)
        .method("Interact", &HidePlace::Interact)
        .method("ExitHidePlace", &HidePlace::ExitHidePlace);
}

namespace {
// One nonzero bound in either range is enough: {0, 0} with {-10, 20} counts as having limits.
bool hasLookLimits(const HidePlace& place) {
    return place.clampCameraX != vec2(0.0f) || place.clampCameraY != vec2(0.0f);
}
}  // namespace

void HidePlace::onCreate() {
    if (SceneObject* tagged = scene().findWithTag("Player")) player = tagged->getComponent<PlayerController>();
    if (!enemyPosition) log().write("HidePlace on " + transform().path() + ": no enemyPosition; the enemy cannot come to it");
    if (!hasLookLimits(*this)) {
        log().write("HidePlace on " + transform().path() + ": no look limits; the player cannot look around in it");
    }
}

// Both conditions are tested independently, so one pass can report two problems.
void HidePlace::checkContent(std::vector<std::string>& problems) const {
    if (!enemyPosition) problems.push_back("HidePlace.enemyPosition: not set; the enemy cannot come to this hide place");
    if (!hasLookLimits(*this)) {
        problems.push_back(
            "HidePlace.clampCameraX: no look limits (clampCameraX and clampCameraY are both [0, 0]); "
            "the player cannot look around while hidden");
    }
}

void HidePlace::Interact() {
    if (!player) return;
    player->hidePlace = this;  // before Hide(1): the enemy reads it there
    player->Hide(1);
    if (enterPlace) {
        player->transform().setPositionAndRotation(enterPlace->position(), enterPlace->rotation());
        // The limits are offsets, so they are added to the spot's world heading: heading 90 with
        // clampCameraX {-40, 40} gives 50 to 130.
        const float heading = enterPlace->eulerAngles().y;
        player->clampByY = true;
        player->clampYaxis = {heading + clampCameraX.x, heading + clampCameraX.y};
    }
    // Vertical limits need no heading, so they apply even when enterPlace is unset.
    player->clampXaxis = clampCameraY;
    playClipAndSound(hidePlaceHideAnimationName, hideSound);
    traceLevel(*this, "the player hid in " + transform().path());
}

void HidePlace::ExitHidePlace() {
    if (!player) return;
    if (outPlace) player->transform().setPositionAndRotation(outPlace->position(), outPlace->rotation());
    player->clampXaxis = {-90.0f, 90.0f};
    // Yaw is freed by the flag alone; clampYaxis keeps its old numbers until the next entry with
    // an enterPlace overwrites them.
    player->clampByY = false;
    player->hidePlace = nullptr;
    player->Hide(0);
    playClipAndSound(hidePlaceUnhideAnimationName, unhideSound);
    traceLevel(*this, "the player left " + transform().path());
}

// Clip and sound are independent, so either may be missing. The sound comes from the hide place's
// own position, not the player's.
void HidePlace::playClipAndSound(const std::string& clip, const SoundClip* sound) {
    if (hidePlaceAnimation) hidePlaceAnimation->play(clip);
    if (sound) audio().playClipAtPoint(sound, transform().position());
}

}  // namespace lurk
