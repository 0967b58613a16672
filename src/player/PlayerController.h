#pragma once
// The first-person body of the horror levels. So far: the fields the game controller sets and
// reads at the start of a level and at each respawn.

#include <string>

#include "platform/animation.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace lurk {

class GameControll;
class HidePlace;
class Inventory;

class PlayerController : public Component {
public:
    static void describe(Describe<PlayerController>& d);

    Ref<GameControll> gameControll;     // content
    Ref<Inventory> inventory;           // content
    bool locked = false;                // no look, no movement, no buttons
    bool lockedMovement = false;        // look only
    float mouseSensetivity = 50.0f;     // from "Sensitivity"
    Ref<Transform> cameraTransform;     // content: the camera, a child of the body
    Ref<ClipPlayer> cameraAnimation;    // content: the camera's bob and hit clips
    std::string cameraIdleAnimName;     // content
    bool clampByY = false;              // the horizontal look limits are in force
    vec2 clampXaxis{-90.0f, 90.0f};     // lowest and highest pitch, degrees
    vec2 clampYaxis{0.0f, 0.0f};        // lowest and highest yaw while clampByY
    Ref<HidePlace> hidePlace;           // the hide place the player is in
};

}  // namespace lurk
