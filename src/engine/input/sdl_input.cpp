/*
 * Turns SDL events into an InputState. handle takes one event at a time and updates what is down,
 * where the pointer and fingers are, and how far the mouse and wheel have moved. poll builds the
 * buttons and axes named in the control map from that, copies the rest, and then resets what
 * counts only since the last poll. Events therefore have to be handed in before the poll that
 * should show them. Positions are kept in pixels with y growing upward, the reverse of SDL.
 */
#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"

namespace lurk {

namespace {

// Keys by their place on the keyboard (scancodes), so WASD is WASD on any layout.
Key keyOf(SDL_Scancode code) {
    // These range shortcuts need Key to list its letters, digits and function keys in SDL's order:
    // SDL_SCANCODE_C is 2 past A, so it becomes Key::A + 2, which is Key::C.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    }
    // SDL places 0 after 9, not before 1, so the range covers 1 to 9 and the switch below handles
    // 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        // None tells handle to ignore the key.
        default: return Key::None;
    }
}

// Returns false for further buttons, such as the side ones, and then leaves `out` unset; callers
// must test the result before they use it.
bool mouseButtonOf(Uint8 button, MouseButton& out) {
    switch (button) {
        case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
        case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
        case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
        default: return false;
    }
}

bool padButtonOf(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
        default: return false;
    }
}

// Sticks read with up as +1, like the keys and the mouse; triggers from 0 to 1.
bool padAxisOf(Uint8 axis, Sint16 raw, PadAxis& out, float& value) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, so it is cut to -1. This
    // comes before the sign flip below, so a stick pushed fully up gives exactly 1.
    value = std::max(-1.0f, raw / 32767.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY, value = -value; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY, value = -value; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger; return true;
        default: return false;
    }
}

// Rescales what lies beyond the dead zone so the value starts from 0 at its edge instead of
// jumping, and still reaches 1 at full travel. With a dead zone of 0.2, for example, 0.6 becomes
// 0.4 / 0.8 = 0.5, and -0.6 becomes -0.5.
float outsideDeadZone(float value) {
    const float travel = std::abs(value);
    if (travel <= SdlInput::kStickDeadZone) return 0.0f;
    return std::copysign((travel - SdlInput::kStickDeadZone) / (1.0f - SdlInput::kStickDeadZone), value);
}

}  // namespace

// The size is asked for at each conversion and not stored, so positions follow a window that
// changes size. The function must not be empty, since calling an empty std::function throws.
SdlInput::SdlInput(ControlMap controls, std::function<vec2()> screenSize)
    : controls_(std::move(controls)), screenSize_(std::move(screenSize)) {}

// controllers_ owns the handles opened in handle; a pad that was unplugged has already been closed
// and removed from the map.
SdlInput::~SdlInput() {
    for (const auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// In a window 600 pixels high, SDL's y of 10, near the top, becomes 590.
vec2 SdlInput::fromTopLeft(int x, int y) const {
    return {static_cast<float>(x), screenSize_().y - static_cast<float>(y)};
}

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // SDL sends key-down events again and again while a key is held; the repeats are
            // skipped so they do not count as new presses.
            if (const Key key = keyOf(event.key.keysym.scancode); key != Key::None && !event.key.repeat) {
                keys_.press(key);
                touchMode_ = false;
            }
            break;
        case SDL_KEYUP:
            if (const Key key = keyOf(event.key.keysym.scancode); key != Key::None) keys_.release(key);
            break;
        // SDL also reports touches as mouse events; fingers are handled as fingers.
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            touchMode_ = false;
            // Added up, because several motion events can arrive between two polls. The relative
            // values are used since they go on changing in relative mode, where the pointer itself
            // stays put.
            motion_ += vec2(static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel));
            mousePosition_ = fromTopLeft(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            touchMode_ = false;
            // Set before the button is looked up, so a click with an unmapped button still updates
            // the position.
            mousePosition_ = fromTopLeft(event.button.x, event.button.y);
            MouseButton button;
            if (!mouseButtonOf(event.button.button, button)) break;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                mouseButtons_.press(button);
            } else {
                mouseButtons_.release(button);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With flipped ("natural") scrolling SDL reports the opposite sign; negating it gives
            // the same direction for either setting.
            wheel_ += static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            break;
        case SDL_FINGERDOWN: fingerDown(event.tfinger); break;
        case SDL_FINGERMOTION: fingerMoved(event.tfinger); break;
        case SDL_FINGERUP: fingerUp(event.tfinger); break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                // Stored by instance id because the removal event carries that id, while the event
                // handled here carries a device index.
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto found = controllers_.find(event.cdevice.which); found != controllers_.end()) {
                SDL_GameControllerClose(found->second);
                controllers_.erase(found);
            }
            // What the pad held goes with it, or a stick would stay pushed.
            padAxes_.clear();
            padButtons_.down.clear();
            break;
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis axis;
            float value = 0.0f;
            if (padAxisOf(event.caxis.axis, event.caxis.value, axis, value)) {
                // Kept by axis and not by controller: all open pads write to the same entry, and
                // the latest event wins.
                padAxes_[axis] = value;
                // A resting stick sends small values too; without the dead zone test, that jitter
                // would end touch mode while the player uses the screen.
                if (outsideDeadZone(value) != 0.0f) touchMode_ = false;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button;
            if (!padButtonOf(event.cbutton.button, button)) break;
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                padButtons_.press(button);
                touchMode_ = false;
            } else {
                padButtons_.release(button);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Keys let go while another window had the keyboard never send their release.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                keys_.down.clear();
                mouseButtons_.down.clear();
            }
            break;
        default: break;
    }
}

// SDL gives finger positions as fractions of the window from its top left. In an 800 by 600
// window, (0.25, 0.25) becomes (200, 450).
vec2 SdlInput::fingerPosition(const SDL_TouchFingerEvent& finger) const {
    const vec2 size = screenSize_();
    return {finger.x * size.x, (1.0f - finger.y) * size.y};
}

void SdlInput::fingerDown(const SDL_TouchFingerEvent& finger) {
    // Takes the lowest free number, so ids stay small and are reused: with 0 and 1 down, lifting 0
    // makes the next finger 0 again. SDL's own ids can be any large number.
    int id = 0;
    while (fingers_.contains(id)) ++id;
    fingerIds_[finger.fingerId] = id;
    fingers_[id] = fingerPosition(finger);
    touchMode_ = true;
    // Only one finger drives the pointer, the first to land while none does. Others that land
    // meanwhile are plain touches.
    if (pointerFinger_ < 0) {
        pointerFinger_ = id;
        // Remembers the landing until the next poll, so a tap that starts and ends between two
        // polls still shows as pointer down once.
        fingerTapped_ = true;
    }
}

void SdlInput::fingerMoved(const SDL_TouchFingerEvent& finger) {
    // Motion of a finger whose landing was not recorded is ignored.
    if (auto found = fingerIds_.find(finger.fingerId); found != fingerIds_.end()) {
        fingers_[found->second] = fingerPosition(finger);
    }
}

void SdlInput::fingerUp(const SDL_TouchFingerEvent& finger) {
    const auto found = fingerIds_.find(finger.fingerId);
    if (found == fingerIds_.end()) return;
    const int id = found->second;
    if (id == pointerFinger_) {
        // Keeps the pointer where the finger left. poll falls back to mousePosition_ once no
        // finger drives it, and would otherwise jump to where the mouse last was.
        mousePosition_ = fingerPosition(finger);
        // A finger still on the screen does not take over; the next one to land does.
        pointerFinger_ = -1;
    }
    fingers_.erase(id);
    fingerIds_.erase(found);
}

bool SdlInput::held(const DeviceInput& input) const {
    switch (input.kind) {
        case DeviceInput::Kind::Key: return keys_.any(input.key);
        case DeviceInput::Kind::MouseButton: return mouseButtons_.any(input.mouseButton);
        case DeviceInput::Kind::PadButton: return padButtons_.any(input.padButton);
        // Axis kinds cannot hold a button, so such an entry in a button's sources has no effect.
        default: return false;
    }
}

float SdlInput::axisValue(const std::vector<DeviceInput>& sources, double frameSeconds) const {
    // Keys and sticks say how far, within -1..1; the mouse says how much it moved.
    float bounded = 0.0f;
    float moved = 0.0f;
    // Weighs pixels by frame length, so the same hand speed reads about the same at any frame
    // rate: a frame twice as long as kReferenceFrame brings about twice the pixels, each counting
    // half. The wheel counts in notches and is not scaled.
    const float perPixel = kMouseAxisPerPixel * static_cast<float>(kReferenceFrame / frameSeconds);
    for (const DeviceInput& source : sources) {
        switch (source.kind) {
            case DeviceInput::Kind::KeyPair:
                // Both keys of a pair held together cancel out to 0.
                bounded += (keys_.down.contains(source.key) ? 1.0f : 0.0f) -
                           (keys_.down.contains(source.negative) ? 1.0f : 0.0f);
                break;
            case DeviceInput::Kind::PadAxis:
                if (auto found = padAxes_.find(source.padAxis); found != padAxes_.end()) {
                    bounded += outsideDeadZone(found->second);
                }
                break;
            case DeviceInput::Kind::MouseAxis:
                if (source.mouseAxis == MouseAxis::X) moved += motion_.x * perPixel;
                if (source.mouseAxis == MouseAxis::Y) moved += motion_.y * perPixel;
                if (source.mouseAxis == MouseAxis::Wheel) moved += wheel_ * kWheelPerNotch;
                break;
            default: break;
        }
    }
    // Only the sum of keys and sticks is limited: a key at 1 and a stick at 0.5 still give 1.
    // Mouse movement is added afterwards and can take the result beyond 1.
    return std::clamp(bounded, -1.0f, 1.0f) + moved;
}

void SdlInput::poll(double realTime, InputState& state) {
    // The time this poll's motion came in; the engine's frame-time cap holds here too.
    double frameSeconds = lastPoll_ < 0.0 ? kReferenceFrame : realTime - lastPoll_;
    // The lower limit keeps the division in axisValue away from zero when two polls come at the
    // same time. The upper one keeps a long pause from shrinking the mouse's weight to almost
    // nothing.
    frameSeconds = std::clamp(frameSeconds, 1e-3, static_cast<double>(Time::kDefaultMaximumFrameTime));
    lastPoll_ = realTime;

    // Buttons and axes are rebuilt in full at each poll, so nothing from the previous one lingers
    // in the caller's state.
    state.buttons.clear();
    state.holders.clear();
    for (const auto& [name, sources] : controls_.buttons) {
        ButtonHolders holders;
        bool heldByAny = false;
        // Goes through all sources without stopping at the first one held: Input drops a button
        // only when every holder is taken, so it needs the full list.
        for (const DeviceInput& source : sources) {
            if (!held(source)) continue;
            heldByAny = true;
            switch (source.kind) {
                case DeviceInput::Kind::Key: holders.keys.insert(source.key); break;
                case DeviceInput::Kind::MouseButton: holders.mouse = true; break;
                case DeviceInput::Kind::PadButton: holders.padButtons.insert(source.padButton); break;
                default: break;
            }
        }
        if (!heldByAny) continue;
        state.buttons.insert(name);
        state.holders[name] = std::move(holders);
    }
    state.axes.clear();
    for (const auto& [name, sources] : controls_.axes) {
        // Every axis in the control map gets an entry, with 0 at rest.
        state.axes[name] = axisValue(sources, frameSeconds);
    }
    state.keys = keys_.down;
    // Adds the keys in `tapped` to those still down, so a key that is no longer down can still be
    // reported in this poll.
    state.keys.insert(keys_.tapped.begin(), keys_.tapped.end());
    state.padButtons = padButtons_.down;
    state.padButtons.insert(padButtons_.tapped.begin(), padButtons_.tapped.end());
    state.touchMode = touchMode_;

    state.touches = fingers_;
    if (pointerFinger_ >= 0) {
        // at() finds the finger because the two change together: fingerDown fills the entry before
        // setting pointerFinger_, and fingerUp resets it when that entry goes.
        state.pointer = fingers_.at(pointerFinger_);
        state.pointerDown = true;
    } else {
        state.pointer = mousePosition_;
        state.pointerDown = mouseButtons_.any(MouseButton::Left) || fingerTapped_;
    }

    // These resets come last, since everything above reads the taps and movement gathered since
    // the previous poll. Leaving out motion_ or wheel_ would count the same movement again in the
    // next one.
    keys_.endPoll();
    mouseButtons_.endPoll();
    padButtons_.endPoll();
    fingerTapped_ = false;
    motion_ = vec2(0.0f);
    wheel_ = 0.0f;
}

void SdlInput::applyCursor(CursorLock lock, bool visible) {
    // Skips the SDL calls when nothing changed, so this can be called every frame. cursorKnown_
    // lets the first call through even if it matches the initial field values.
    if (cursorKnown_ && lock == cursorLock_ && visible == cursorVisible_) return;
    cursorKnown_ = true;
    cursorLock_ = lock;
    cursorVisible_ = visible;
    // Relative mode hides the pointer and keeps it in the window while the view turns.
    SDL_SetRelativeMouseMode(lock == CursorLock::Locked ? SDL_TRUE : SDL_FALSE);
    // A locked cursor stays hidden whatever `visible` says; the wish is still stored and compared.
    SDL_ShowCursor(visible && lock != CursorLock::Locked ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace lurk
