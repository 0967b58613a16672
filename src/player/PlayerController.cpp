/*
 * Runs a first-person body in three steps a frame: look, then movement, then controlStep. `locked`
 * stops all three, `lockedMovement` only the last two. Since controlStep is also where the crouch
 * height eases, Hide, CatchPlayer and the leg break write height and camera offset directly. The
 * leg break's timed end is a sequence, which hiding or being seized cancels with stopAll. `crouch`
 * picks the target heights, while moveSpeed feeds the walk, the camera clip's speed and the
 * footstep volume.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/HidePlace.h"
#include "player/InputNames.h"
#include "world/Inventory.h"

namespace lurk {

namespace {
// Compared with the mover's vertical velocity, so -7 and -9 arm the leg break and -6.9 does not.
constexpr float kLegBreakFallSpeed = -7.0f;  // units per second, or faster
constexpr float kMovingSpeed = 0.5f;
constexpr float kHeadRoomCastLength = 10.0f;
// Must stay above normalHeight: toggleCrouch compares the two, and a smaller value would keep the
// player crouched under open sky.
constexpr float kHeadRoomWhenClear = 3.0f;

// Holds an accumulated look angle within its limits; at a limit `snap` sets the view there
// (told which limit) and the caller drops the step.
template <class Snap>
bool holdWithin(float& accumulated, const vec2& limits, Snap snap) {
    // With limits -90 and 90, 93 becomes 90, snap(true) runs and the result is true. A value
    // exactly on a limit passes, and its step is applied normally.
    if (accumulated > limits.y) {
        accumulated = limits.y;
        snap(true);
        return true;
    }
    if (accumulated < limits.x) {
        accumulated = limits.x;
        snap(false);
        return true;
    }
    return false;
}

// How far the camera looks up from its body's level, degrees (negative: down).
float viewPitch(const Transform& camera) {
    // The height of the rotated unit forward vector is the sine of the pitch: 0.5 means 30 degrees
    // up. The clamp keeps a rounding excess such as 1.0000001 from making asin return NaN.
    const float up = std::clamp((camera.localRotation() * kForward).y, -1.0f, 1.0f);
    return glm::degrees(std::asin(up));
}

// A heading (degrees) taken on the turn nearest `centre`, so that limits around a heading near
// 0 or 360 compare with it on their own side of the circle.
float headingNear(float heading, float centre) { return centre + wrapDegrees(heading - centre + 180.0f) - 180.0f; }
}  // namespace

void PlayerController::describe(Describe<PlayerController>& d) {
    // clampByY is not among these fields, so clampYaxis has no effect until code turns the flag
    // on.
    d.field("gameControll", &PlayerController::gameControll)
        .field("walkSpeed", &PlayerController::walkSpeed)
        .field("crouchSpeed", &PlayerController::crouchSpeed)
        .field("mouseSensetivity", &PlayerController::mouseSensetivity)
        .field("cameraTransform", &PlayerController::cameraTransform)
        .field("cameraAnimation", &PlayerController::cameraAnimation)
        .field("cameraHitAnimName", &PlayerController::cameraHitAnimName)
        .field("cameraIdleAnimName", &PlayerController::cameraIdleAnimName)
        .field("cameraMoveAnimName", &PlayerController::cameraMoveAnimName)
        .field("lerpSpeed", &PlayerController::lerpSpeed)
        .field("normalHeight", &PlayerController::normalHeight)
        .field("crouchHeight", &PlayerController::crouchHeight)
        .field("cameraNormalOffset", &PlayerController::cameraNormalOffset)
        .field("cameraCrouchOffset", &PlayerController::cameraCrouchOffset)
        .field("obstacleLayers", &PlayerController::obstacleLayers)
        .field("clampXaxis", &PlayerController::clampXaxis)
        .field("clampYaxis", &PlayerController::clampYaxis)
        .field("legsFixTime", &PlayerController::legsFixTime)
        .field("imageStand", &PlayerController::imageStand)
        .field("imageCrouch", &PlayerController::imageCrouch)
        .field("imageExitHidePlace", &PlayerController::imageExitHidePlace)
        .field("footSteps", &PlayerController::footSteps)
        .field("legBreakSound", &PlayerController::legBreakSound)
        .method("Hide", &PlayerController::Hide)
        .method("FootStepPlay", &PlayerController::FootStepPlay);
}

void PlayerController::onCreate() {
    input().setCursorLock(CursorLock::Locked);
    input().setCursorVisible(false);
    AS = object().getComponent<AudioSource>();
    inventory = object().getComponent<Inventory>();
    characterController = object().getComponent<CharacterMover>();
    clampX = 0.0f;
    moveSpeed = walkSpeed;
    showStanding(true);
    if (imageExitHidePlace) imageExitHidePlace->setEnabled(false);
    if (!cameraTransform) {
        log().write("PlayerController on " + transform().path() + ": no cameraTransform; the view cannot look up or down");
    }
}

void PlayerController::checkContent(std::vector<std::string>& problems) const {
    // Each use of the camera is guarded, so the body still walks and turns without one.
    if (!cameraTransform) {
        problems.push_back(
            "PlayerController.cameraTransform: not set; the view cannot look up or down, nor the enemy turn it to its face");
    }
}

void PlayerController::onFrame() {
    // Refreshed before the lock checks, so it stays current while the player is locked or hiding.
    canBeCatchen = characterController && characterController->isGrounded();
    if (locked) return;
    look();
    // Must come before the lockedMovement return: Hide(1) sets that flag, and below it the button
    // could not let the player out.
    if (hidePlace && input().getButtonDown(inputs::Unhide)) hidePlace->ExitHidePlace();
    if (lockedMovement) return;
    movement();
    controlStep();
}

void PlayerController::look() {
    const float dt = time().frameTime();
    float yawStep = input().getAxis(inputs::MouseX) * (mouseSensetivity * 2.0f) * dt;
    float pitchStep = input().getAxis(inputs::MouseY) * (mouseSensetivity * 2.0f) * dt;
    // The limits hold the view's actual angles: a hide place, a catch or a respawn turns the body
    // or the camera without a look step, and the view must not jump to a limit for it.
    if (cameraTransform) clampX = viewPitch(*cameraTransform);
    // With limits -30 and 50 the centre is 10, so a heading of 350 is taken as -10 and lies inside
    // them; compared as 350 it would snap to 50.
    if (clampByY) clampY = headingNear(transform().eulerAngles().y, (clampYaxis.x + clampYaxis.y) * 0.5f);
    clampX += pitchStep;
    clampY += yawStep;

    // The camera's pitch angle has the opposite sign of clampX: at the upper limit it looks up.
    auto setCameraPitch = [this](float degrees) {
        if (!cameraTransform) return;
        vec3 angles = cameraTransform->eulerAngles();
        angles.x = degrees;
        cameraTransform->setEulerAngles(angles);
    };
    auto setBodyYaw = [this](float degrees) {
        vec3 angles = transform().eulerAngles();
        angles.y = degrees;
        transform().setEulerAngles(angles);
    };
    // From a pitch of 89, a step of 3 gives 92, held at 90: the camera's angle is set to -90 and
    // the step dropped, or the rotation below would carry it past the limit.
    if (holdWithin(clampX, clampXaxis, [&](bool atUpper) { setCameraPitch(-(atUpper ? clampXaxis.y : clampXaxis.x)); })) {
        pitchStep = 0.0f;
    }
    if (clampByY && holdWithin(clampY, clampYaxis, [&](bool atUpper) { setBodyYaw(atUpper ? clampYaxis.y : clampYaxis.x); })) {
        yawStep = 0.0f;
    }

    // Pitch goes to the camera and yaw to the body, so movement follows the heading and looking up
    // or down does not tilt the walk.
    if (cameraTransform) cameraTransform->rotate(vec3(-pitchStep, 0.0f, 0.0f));  // about the local left axis
    transform().rotate(vec3(0.0f, yawStep, 0.0f));
}

void PlayerController::movement() {
    if (!characterController) return;
    const float dt = time().frameTime();
    const vec3 walk = transform().forward() * input().getAxis(inputs::Vertical) * moveSpeed +
                      transform().right() * input().getAxis(inputs::Horizontal) * moveSpeed;
    // Gravity accumulates while in the air; on the ground a small push keeps the mover grounded.
    if (characterController->isGrounded() && verticalSpeed_ < 0.0f) verticalSpeed_ = 0.0f;
    verticalSpeed_ += physics().gravity().y * dt;
    characterController->move((walk + vec3(0.0f, verticalSpeed_, 0.0f)) * dt);
    // Landing discards the fall speed, so the next drop starts from rest.
    if (characterController->isGrounded()) verticalSpeed_ = std::max(verticalSpeed_, 0.0f);

    // This is the full velocity, so a fall faster than 0.5 also counts as moving.
    if (glm::length(characterController->velocity()) > kMovingSpeed) {
        playerMoving = true;
        playCameraClip(cameraMoveAnimName);
        // The default walk speed of 3 plays the clip at 0.75, the crouch speed of 1.5 at 0.375.
        if (cameraAnimation) cameraAnimation->setSpeed(cameraMoveAnimName, moveSpeed * 0.25f);
    } else {
        playerMoving = false;
        playCameraClip(cameraIdleAnimName);
    }
}

void PlayerController::controlStep() {
    if (!characterController) return;
    CharacterMover& mover = *characterController;
    const float dt = time().frameTime();

    // A hard fall arms the leg break; the landing fires it.
    if (!mover.isGrounded() && mover.velocity().y <= kLegBreakFallSpeed && !legBreak) {
        // The fall has to be remembered, because the speed is tested only in the air and the legs
        // break on the ground.
        legBreak = true;
    } else if (mover.isGrounded() && legBreak) {
        legBreak = false;
        breakLegs();
    }

    // The capsule eases to its height with its foot in place.
    const float targetHeight = crouch ? crouchHeight : normalHeight;
    // At lerpSpeed 10 and a 0.02 s frame the factor is 0.2, so 1.8 easing to 1.0 becomes 1.64. The
    // clamp keeps a long frame from overshooting the target.
    mover.height = mover.height + (targetHeight - mover.height) * std::clamp(dt * lerpSpeed, 0.0f, 1.0f);
    // At height 1.0 the centre is -0.4, which puts the foot at -0.4 - 0.5 = -0.9, the same as at
    // full height 1.8.
    mover.center = vec3(0.0f, -(normalHeight - mover.height) * 0.5f, 0.0f);
    if (cameraTransform) {
        vec3 local = cameraTransform->localPosition();
        const float targetOffset = crouch ? cameraCrouchOffset : cameraNormalOffset;
        local.y += (targetOffset - local.y) * std::clamp(dt * lerpSpeed, 0.0f, 1.0f);
        cameraTransform->setLocalPosition(local);
    }

    if (mover.isGrounded() && input().getButtonDown(inputs::Crouch)) toggleCrouch();
    if (input().getButtonDown(inputs::Drop)) dropItem();
}

// Crouching down always succeeds. Standing up needs more room than normalHeight; otherwise nothing
// changes and the player has to press again.
void PlayerController::toggleCrouch() {
    if (!crouch) {
        crouch = true;
        moveSpeed = crouchSpeed;
        showStanding(false);
    } else if (headRoom() > normalHeight) {
        crouch = false;
        moveSpeed = walkSpeed;
        showStanding(true);
    }
}

float PlayerController::headRoom() {
    if (!characterController) return kHeadRoomWhenClear;
    const CharacterMover& mover = *characterController;
    // The foot is the same point crouched or standing, so the distance compares directly with
    // normalHeight.
    const vec3 foot = transform().position() + mover.center - vec3(0.0f, mover.height * 0.5f, 0.0f);
    const auto hit = physics().sphereCast(foot, mover.radius, transform().up(), kHeadRoomCastLength, obstacleLayers);
    return hit ? hit->distance : kHeadRoomWhenClear;
}

void PlayerController::breakLegs() {
    if (gameControll) gameControll->ScreenBlood(PlayerLevel::Blood::Pulse);
    lockedMovement = true;
    setCrouchedAtOnce(true);
    if (AS && legBreakSound) AS->playOneShot(*legBreakSound);
    start(WaitLegsFix());
}

Sequence PlayerController::WaitLegsFix() {
    // Only the movement lock and the blood are undone; the player stays crouched until he presses
    // the crouch button.
    co_await seconds(legsFixTime);
    lockedMovement = false;
    if (gameControll) gameControll->ScreenBlood(PlayerLevel::Blood::FadeAway);
}

void PlayerController::Hide(int state) {
    // Any state other than 1 means leaving.
    if (state == 1) {
        if (gameControll) gameControll->playerHides();
        // Left running, the legs fix would clear lockedMovement and let the player walk while
        // hidden.
        stopAll();  // a running legs fix ends without its blood fade
        if (imageExitHidePlace) imageExitHidePlace->setEnabled(true);
        lockedMovement = true;
        crouch = true;
        if (characterController) characterController->height = crouchHeight;
        if (cameraTransform) cameraTransform->setLocalPosition(vec3(0.0f, cameraCrouchOffset, 0.0f));
        return;
    }
    if (imageExitHidePlace) imageExitHidePlace->setEnabled(false);
    lockedMovement = false;
    crouch = false;
    moveSpeed = walkSpeed;
    if (characterController) characterController->height = normalHeight;
    if (cameraTransform) cameraTransform->setLocalPosition(vec3(0.0f, cameraNormalOffset, 0.0f));
    showStanding(true);
}

void PlayerController::CatchPlayer(int state, const std::string& camHitName) {
    switch (state) {
        case Catch::Seized:
            stopAll();
            dropItem();
            // With onFrame cut short, movement() no longer requests the move or idle clip, which
            // would compete with the hit clip. Nothing in this class clears the flag.
            locked = true;
            if (characterController) characterController->height = normalHeight;
            if (cameraTransform) cameraTransform->setLocalPosition(vec3(0.0f, cameraNormalOffset, 0.0f));
            crouch = false;
            moveSpeed = walkSpeed;
            showStanding(true);
            break;
        case Catch::Strike:
            if (cameraAnimation) cameraAnimation->play(cameraHitAnimName);
            if (gameControll) gameControll->ScreenFade(PlayerLevel::Fade::DeathAfterOpenCatch);
            break;
        case Catch::KilledInHidePlace:  // height and camera stay as in hiding
            // The caller names this clip; Strike uses the content's cameraHitAnimName and ignores
            // camHitName.
            if (cameraAnimation) cameraAnimation->play(camHitName);
            dropItem();
            locked = true;
            crouch = false;
            moveSpeed = walkSpeed;
            showStanding(true);
            if (gameControll) gameControll->ScreenFade(PlayerLevel::Fade::DeathInHidePlace);
            break;
        case Catch::HitLands:
            if (gameControll) gameControll->ScreenBlood(PlayerLevel::Blood::FadeAway);
            break;
        default: break;
    }
}

void PlayerController::FootStepPlay() {
    if (!AS || footSteps.size() < 2) return;  // the first clip is never chosen
    // Walking at 3 gives a volume of 0.5, crouching at 1.5 gives 0.25.
    AS->setVolume(moveSpeed / 6.0f);
    const SoundClip* step = footSteps[static_cast<size_t>(random().range(1, static_cast<int>(footSteps.size())))];
    if (step) AS->playOneShot(*step);
}

void PlayerController::dropItem() {
    // The item drops from the level's inventory, not from the `inventory` field; without a level
    // or an inventory nothing happens.
    if (Inventory* held = gameControll ? gameControll->playerInventory() : nullptr) held->DropItem();
}

void PlayerController::setCrouchedAtOnce(bool crouched) {
    crouch = crouched;
    moveSpeed = crouched ? crouchSpeed : walkSpeed;
    showStanding(!crouched);
    if (characterController) characterController->height = crouched ? crouchHeight : normalHeight;
    if (cameraTransform) {
        cameraTransform->setLocalPosition(vec3(0.0f, crouched ? cameraCrouchOffset : cameraNormalOffset, 0.0f));
    }
}

void PlayerController::showStanding(bool standing) {
    if (imageStand) imageStand->setEnabled(standing);
    if (imageCrouch) imageCrouch->setEnabled(!standing);
}

void PlayerController::playCameraClip(const std::string& name) {
    // movement() asks for a clip each frame; without the isPlaying test it would restart every
    // time.
    if (cameraAnimation && !cameraAnimation->isPlaying(name)) cameraAnimation->play(name);
}

}  // namespace lurk
