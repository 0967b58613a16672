#pragma once
// Input from the window's devices: SDL keyboard, mouse, touch and game-controller events become
// the InputState of a frame through the desktop mapping table (controls.h).
// Nothing here touches SDL until events are handed in, so it runs under SDL's dummy video
// driver in tests.

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include <SDL.h>

#include "engine/input/controls.h"
#include "platform/input.h"

namespace lurk {

class SdlInput : public InputSource {
public:
    // Mouse motion on "Mouse X" / "Mouse Y": this much per pixel in a frame of 1/60 s. The
    // player's look turns by axis × sensitivity × frame time, so the value is scaled by
    // (1/60) / frame time: a given hand movement turns the view as far at any frame rate.
    static constexpr float kMouseAxisPerPixel = 0.1f;
    static constexpr double kReferenceFrame = 1.0 / 60.0;
    // "Mouse Wheel": this much per notch.
    static constexpr float kWheelPerNotch = 0.1f;
    // Stick travel below this reads 0; beyond it the value grows from 0 to 1.
    static constexpr float kStickDeadZone = 0.2f;

    // `screenSize` gives the window's size in pixels (for the pointer's bottom-left origin and
    // for fingers, which SDL reports as fractions of the window).
    SdlInput(ControlMap controls, std::function<vec2()> screenSize);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Takes one event; events that are not input are ignored.
    void handle(const SDL_Event& event);
    void poll(double realTime, InputState& state) override;
    std::string bindingLabel(const std::string& button) const override { return lurk::bindingLabel(controls_, button); }

    // Pointer lock and visibility (the input's effective cursor); SDL is told only on a change.
    void applyCursor(CursorLock lock, bool visible);

private:
    // Held now, plus whatever went down since the last poll: a tap shorter than a frame still
    // shows for one frame.
    template <class Code>
    struct Held {
        std::set<Code> down;
        std::set<Code> tapped;
        void press(Code c) {
            down.insert(c);
            tapped.insert(c);
        }
        void release(Code c) { down.erase(c); }
        bool any(Code c) const { return down.contains(c) || tapped.contains(c); }
        void endPoll() { tapped.clear(); }
    };

    bool held(const DeviceInput& input) const;
    float axisValue(const std::vector<DeviceInput>& sources, double frameSeconds) const;
    void fingerDown(const SDL_TouchFingerEvent& finger);
    void fingerMoved(const SDL_TouchFingerEvent& finger);
    void fingerUp(const SDL_TouchFingerEvent& finger);
    vec2 fingerPosition(const SDL_TouchFingerEvent& finger) const;
    vec2 fromTopLeft(int x, int y) const;

    ControlMap controls_;
    std::function<vec2()> screenSize_;
    Held<Key> keys_;
    Held<MouseButton> mouseButtons_;
    Held<PadButton> padButtons_;
    std::map<PadAxis, float> padAxes_;
    vec2 motion_{0.0f};  // mouse pixels since the last poll, y up
    float wheel_ = 0.0f;
    vec2 mousePosition_{0.0f};  // origin bottom left
    std::map<SDL_FingerID, int> fingerIds_;  // SDL's finger → the smallest id free when it came
    std::map<int, vec2> fingers_;
    int pointerFinger_ = -1;  // the finger that works the pointer; -1: the mouse does
    bool fingerTapped_ = false;
    double lastPoll_ = -1.0;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool touchMode_ = false;
    bool cursorKnown_ = false;
    CursorLock cursorLock_ = CursorLock::None;
    bool cursorVisible_ = true;
};

}  // namespace lurk
