#pragma once
// The first-person body of the horror levels: a capsule character mover with a child camera.
// Each frame it turns the view from the look axes, moves the body from the movement axes, lets
// the player crouch and drop the item in hand, breaks his legs after a hard fall, and leaves a
// hide place on "Unhide". The hide places and the enemy drive it from outside.

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "player/PlayerLevel.h"

namespace lurk {

class HidePlace;
class Inventory;

class PlayerController : public Component {
public:
    static void describe(Describe<PlayerController>& d);

    Ref<PlayerLevel> gameControll;      // content: the level's GameControll
    Ref<Inventory> inventory;           // the own inventory (creation)
    float walkSpeed = 3.0f;             // content
    float crouchSpeed = 1.5f;           // content
    bool locked = false;                // no look, no movement, no buttons
    bool lockedMovement = false;        // look only
    bool canBeCatchen = false;          // on the ground: the enemy can seize him
    Ref<CharacterMover> characterController;  // the own mover (creation)
    float moveSpeed = 0.0f;
    bool playerMoving = false;
    float mouseSensetivity = 50.0f;     // from "Sensitivity"
    Ref<Transform> cameraTransform;     // content: the camera, a child of the body
    float clampX = 0.0f;                // the view's pitch, positive up: the camera's, taken at each look step
    float clampY = 0.0f;                // the view's yaw: the body's heading while clampByY
    Ref<ClipPlayer> cameraAnimation;    // content: the camera's bob and hit clips
    std::string cameraHitAnimName;      // content
    std::string cameraIdleAnimName;     // content
    std::string cameraMoveAnimName;     // content
    float lerpSpeed = 10.0f;            // content: rate of the crouch height and camera height easing
    float normalHeight = 1.8f;          // content
    float crouchHeight = 1.0f;          // content
    float cameraNormalOffset = 0.7f;    // content
    float cameraCrouchOffset = 0.3f;    // content
    LayerMask obstacleLayers = kDefaultRaycastLayers;  // content: what can block standing up
    bool clampByY = false;              // the horizontal look limits are in force
    vec2 clampXaxis{-90.0f, 90.0f};     // lowest and highest pitch, degrees
    vec2 clampYaxis{0.0f, 0.0f};        // lowest and highest yaw while clampByY
    float legsFixTime = 3.0f;           // content
    bool crouch = false;
    Ref<Image> imageStand;              // content
    Ref<Image> imageCrouch;             // content
    Ref<Image> imageExitHidePlace;      // content
    Ref<HidePlace> hidePlace;           // the hide place the player is in
    Ref<AudioSource> AS;                // the own audio source (creation)
    std::vector<const SoundClip*> footSteps;  // content: at least two; the first is never played
    const SoundClip* legBreakSound = nullptr; // content
    bool legBreak = false;              // a hard fall is under way

    void onCreate() override;
    void onFrame() override;
    void checkContent(std::vector<std::string>& problems) const override;

    // CatchPlayer's steps, as the enemy takes the player through them.
    struct Catch {
        static constexpr int Seized = 1;             // in the open
        static constexpr int Strike = 2;             // turned to the enemy's face
        static constexpr int KilledInHidePlace = 3;
        static constexpr int HitLands = 4;           // the enemy's hit-sound event
    };

    void Hide(int state);
    void CatchPlayer(int state, const std::string& camHitName = "");
    void FootStepPlay();

    // The room above the capsule's foot for standing up: the sphere-cast distance, 3 if clear.
    float headRoom();

private:
    void look();
    void movement();
    void controlStep();
    void toggleCrouch();
    void breakLegs();
    void dropItem();
    void setCrouchedAtOnce(bool crouched);
    void showStanding(bool standing);
    void playCameraClip(const std::string& name);
    Sequence WaitLegsFix();

    float verticalSpeed_ = 0.0f;  // gravity's share of the motion, units per second
};

}  // namespace lurk
