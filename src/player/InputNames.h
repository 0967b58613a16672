#pragma once
// Every input name the game's components read. On-screen controls and the desktop mapping feed
// these names; the shooter layer of the mission levels reads its own set.

#include "platform/input.h"

namespace lurk::inputs {

// Axes, read each frame.
inline constexpr const char* Horizontal = "Horizontal";  // strafe; the joystick publishes it
inline constexpr const char* Vertical = "Vertical";      // walk forward and back; the joystick publishes it
inline constexpr const char* MouseX = "Mouse X";         // yaw of the body
inline constexpr const char* MouseY = "Mouse Y";         // pitch of the camera
inline constexpr const char* MouseScrollWheel = "Mouse Scroll Wheel";  // camera zoom

// Buttons, read as went down unless noted.
inline constexpr const char* Pause = "Pause";        // toggle the pause panel
inline constexpr const char* Crouch = "Crouch";      // toggle crouching, on the ground only
inline constexpr const char* Drop = "Drop";          // drop the item in hand
inline constexpr const char* Unhide = "Unhide";      // leave the hide place
inline constexpr const char* Interact = "Interact";  // use what is in view; held: the end trigger
inline constexpr const char* Use = "Use";            // held: use-in-volume triggers and ray pickers; down: raycast doors
inline constexpr const char* Help = "Help";          // held: the help text
inline constexpr const char* Fire = "Fire";          // the timed-sequence demonstration

// Keyboard keys, read as went down.
inline constexpr Key PauseMenuKey = Key::Escape;  // toggle the keyboard pause menu
inline constexpr Key PauseMenuKeyAlt = Key::Tab;
inline constexpr Key ClearPrefsKey = Key::P;  // the level-select button's first frame clears the store

}  // namespace lurk::inputs
