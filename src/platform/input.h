#pragma once
// Input by name: buttons (held, went down, went up this frame), axes, keyboard keys, gamepad
// buttons, virtual axes published by on-screen controls, and the pointer's lock state and
// visibility.
// The engine samples its source once at the start of each frame; reads during the frame all see
// the same state.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace lurk {

enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Escape, Tab, Space, Return, Backspace, LeftShift, RightShift, LeftControl, RightControl,
    LeftAlt, RightAlt, Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// "Escape", "Tab", "P", "Digit1", "F5"...; Key::None for a name that is not a key.
Key keyFromName(const std::string& name);
const char* keyName(Key key);

// A gamepad's buttons, by their place on a standard pad (A is the bottom face button).
enum class PadButton {
    A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
};

// "A", "Start", "DpadUp"...; false for a name that is not a pad button.
bool padButtonFromName(const std::string& name, PadButton& out);
const char* padButtonName(PadButton button);

enum class CursorLock { None, Locked };

// The pointer id of the mouse; fingers have their own ids, 0 and up.
inline constexpr int kMousePointer = -1;

// What holds a named button on the devices. A press that a widget or the widget navigation takes
// does not also press the buttons it alone holds: a click on "Resume", or pad A on it, does not
// also pick up what the player looks at.
struct ButtonHolders {
    bool mouse = false;
    std::set<Key> keys;
    std::set<PadButton> padButtons;
};

// What a source says is held and where the axes stand, at one moment.
struct InputState {
    std::set<std::string> buttons;
    std::set<Key> keys;
    std::set<PadButton> padButtons;
    std::map<std::string, float> axes;
    vec2 pointer{0.0f};  // screen position, pixels, origin bottom left: the mouse or the first finger
    bool pointerDown = false;
    std::map<int, vec2> touches;  // every finger on the screen by its id, pixels, origin bottom left
    // By button name, for the buttons a device holds; a button a script holds by name has none.
    std::map<std::string, ButtonHolders> holders;
    // The player's last touch of a device was a finger: on-screen controls show. Mouse motion or
    // a click, a key or a pad press ends it.
    bool touchMode = false;
};

// Where input comes from: the window's devices, or a script.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Brings `state` up to `realTime` (seconds of unscaled time since start).
    virtual void poll(double realTime, InputState& state) = 0;
    // How a prompt names what works `button`: its first keyboard key ("E"), else its first
    // binding ("Pad A"); empty when nothing is bound. By default, the desktop defaults' answer.
    virtual std::string bindingLabel(const std::string& button) const;
};

// An axis that an on-screen control publishes; readers find it by name.
class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    float value() const { return value_; }
    void update(float value) { value_ = value; }

private:
    std::string name_;
    float value_ = 0.0f;
};

class Input {
public:
    Input();
    ~Input();

    void setSource(std::unique_ptr<InputSource> source);
    // Engine: sample the source at the start of a frame.
    void beginFrame(double realTime);

    bool getButton(const std::string& name) const;
    bool getButtonDown(const std::string& name) const;
    bool getButtonUp(const std::string& name) const;
    // A registered virtual axis off centre wins over the source's axis of the same name; at rest
    // the source's shows. An unknown name reads 0.
    float getAxis(const std::string& name) const;
    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;
    bool getPadButton(PadButton button) const;
    bool getPadButtonDown(PadButton button) const;
    bool touchMode() const { return current_.touchMode; }
    // The source's label for a button (InputSource::bindingLabel); with no source, the default's.
    std::string bindingLabel(const std::string& button) const;
    vec2 pointerPosition() const { return current_.pointer; }
    bool pointerHeld() const { return current_.pointerDown; }
    bool pointerWentDown() const { return current_.pointerDown && !previous_.pointerDown; }
    bool pointerWentUp() const { return !current_.pointerDown && previous_.pointerDown; }
    const std::map<int, vec2>& touches() const { return current_.touches; }
    const std::map<int, vec2>& previousTouches() const { return previous_.touches; }

    // A button held by an on-screen control; it shows from the next frame's sampling on, held
    // alongside whatever the source holds.
    void setVirtualButton(const std::string& name, bool held);
    // Engine: shows the virtual buttons set since this frame's sampling in this frame already
    // (the pointer events of the frame are routed before anything reads input).
    void refreshVirtualButtons();

    // Pointers a widget holds: pressed over one and not yet released (kMousePointer for the mouse,
    // else a finger's id). A look that reads the pointer itself leaves these alone.
    bool pointerTaken(int pointerId) const { return takenPointers_.contains(pointerId); }
    void setPointerTaken(int pointerId, bool taken);
    // A key or pad button the widget navigation used: until it is released it reads as not held,
    // and so do the buttons it alone holds. Call refreshVirtualButtons to show it this frame.
    void takeKey(Key key) { takenKeys_.insert(key); }
    void takePadButton(PadButton button) { takenPadButtons_.insert(button); }

    // The virtual-axis registry. Registering a name that is taken replaces the earlier axis.
    std::shared_ptr<VirtualAxis> registerVirtualAxis(const std::string& name);
    void unregisterVirtualAxis(const std::string& name);
    bool hasVirtualAxis(const std::string& name) const;

    // The pointer as the game asks for it.
    CursorLock cursorLock() const { return cursorLock_; }
    void setCursorLock(CursorLock lock) { cursorLock_ = lock; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    // The pointer the window applies: free and shown while a panel is on screen (the engine says
    // so each frame), else the game's.
    CursorLock effectiveCursorLock() const { return freedByPanel_ ? CursorLock::None : cursorLock_; }
    bool effectiveCursorVisible() const { return freedByPanel_ || cursorVisible_; }
    bool pointerFree() const { return effectiveCursorLock() == CursorLock::None && effectiveCursorVisible(); }
    void setFreedByPanel(bool freed) { freedByPanel_ = freed; }

private:
    std::unique_ptr<InputSource> source_;
    InputState pending_;   // what the source has said so far
    InputState current_;   // this frame
    InputState previous_;  // the frame before
    std::map<std::string, std::shared_ptr<VirtualAxis>> virtualAxes_;
    std::set<std::string> virtualButtons_;
    std::set<int> takenPointers_;
    std::set<Key> takenKeys_;
    std::set<PadButton> takenPadButtons_;
    CursorLock cursorLock_ = CursorLock::None;
    bool cursorVisible_ = true;
    bool freedByPanel_ = false;
};

// Replays a script, one change per line: "<seconds> <verb> <name> [value]".
//   1.50 hold Use          held from 1.5 s        2.00 release Use
//   2.10 press Interact    held for one frame     0.00 axis Vertical 1
//   3.00 press key:Escape  keys take "key:"       4.00 pointer down 120 80 (also move, up)
//   5.00 finger 2 down 300 90   a finger by its id (0 and up; also move X Y, and up)
//   6.00 press pad:A       gamepad buttons take "pad:" (A, B, DpadUp...); like keys they hold
//                          no named button, which a script names itself
// Fingers put the input in touch mode; keys, pad buttons and the pointer end it.
// Blank lines and lines starting with '#' are skipped. Lines apply in time order, lines of
// the same time in the order written. An axis name may hold spaces ("0.5 axis Mouse X 0.3").
// A press (or a pointer or finger down and up) that falls within one poll still shows for one
// frame. A finger that is not down ignores move and up.
class ScriptedInput : public InputSource {
public:
    // Throws std::invalid_argument "line N: ..." for a line it cannot read. Any button or axis
    // name goes (a test's own inputs).
    static std::unique_ptr<ScriptedInput> parse(const std::string& script);
    // A script for the game: as parse, but a button or axis name must be one of the controls'
    // (engine/input/controls.h), so a misspelt name is an error rather than an input never read.
    // Throws std::runtime_error naming the file if it cannot be read, and the script's errors
    // prefixed with the file name.
    static std::unique_ptr<ScriptedInput> fromFile(const std::string& path);
    // A fresh copy of the script whose times count from `realTime`: set as the source, it
    // plays the script again from its start, with nothing held.
    std::unique_ptr<ScriptedInput> replayFrom(double realTime) const;
    void poll(double realTime, InputState& state) override;

private:
    static std::unique_ptr<ScriptedInput> read(const std::string& script, bool controlsNamesOnly);

    struct Event {
        double time = 0.0;
        enum class Verb { Hold, Release, Press, Axis, PointerDown, PointerMove, PointerUp, FingerDown, FingerMove, FingerUp } verb{};
        std::string button;  // button or axis name; empty for keys, pad buttons and the pointer
        Key key = Key::None;
        std::optional<PadButton> padButton;
        float value = 0.0f;
        vec2 point{0.0f};
        int finger = 0;
    };
    std::vector<Event> events_;  // in time order
    double origin_ = 0.0;        // the real time of the script's time 0
    size_t next_ = 0;
    std::set<std::string> releaseButtons_;  // pressed last poll: released now
    std::set<Key> releaseKeys_;
    std::set<PadButton> releasePadButtons_;
    bool releasePointer_ = false;  // went down and up in the last poll: up now
    std::set<int> releaseFingers_;
};

}  // namespace lurk
