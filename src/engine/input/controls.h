#pragma once
// The desktop mapping table: which keys, mouse buttons, gamepad buttons and axes feed each input
// name the game reads. The defaults are below (README lists them); a "controls.json" in the data
// directory replaces the list of any name it gives:
//   { "Interact": ["E", "Mouse Left", "Pad A"], "Horizontal": ["A/D", "Left/Right", "Pad LeftX"] }
// A button takes keys ("E", "Escape", "LeftControl": the key names of platform/input.h), mouse
// buttons ("Mouse Left", "Mouse Middle", "Mouse Right") and gamepad buttons ("Pad A", "Pad B",
// "Pad X", "Pad Y", "Pad Back", "Pad Start", "Pad LeftStick", "Pad RightStick",
// "Pad LeftShoulder", "Pad RightShoulder", "Pad DpadUp", "Pad DpadDown", "Pad DpadLeft",
// "Pad DpadRight"). An axis takes key pairs ("A/D": the first key gives -1, the second +1),
// gamepad sticks and triggers ("Pad LeftX", "Pad LeftY", "Pad RightX", "Pad RightY",
// "Pad LeftTrigger", "Pad RightTrigger"; up is +1), and the mouse ("Mouse X", "Mouse Y" with up
// +1, "Mouse Wheel").

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/input.h"

namespace lurk {

enum class MouseButton { Left, Middle, Right };
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
enum class MouseAxis { X, Y, Wheel };

// One thing on a device that feeds a name.
struct DeviceInput {
    enum class Kind { Key, MouseButton, PadButton, KeyPair, PadAxis, MouseAxis };
    Kind kind = Kind::Key;
    Key key = Key::None;       // Key; the +1 key of a KeyPair
    Key negative = Key::None;  // the -1 key of a KeyPair
    MouseButton mouseButton = MouseButton::Left;
    PadButton padButton = PadButton::A;
    PadAxis padAxis = PadAxis::LeftX;
    MouseAxis mouseAxis = MouseAxis::X;

    bool isAxis() const { return kind == Kind::KeyPair || kind == Kind::PadAxis || kind == Kind::MouseAxis; }
    bool operator==(const DeviceInput&) const = default;
};

// "E", "Mouse Left", "Pad A", "A/D", "Pad LeftX", "Mouse X"...; false for a text that names none.
bool parseDeviceInput(const std::string& text, DeviceInput& out);
std::string deviceInputName(const DeviceInput& input);

struct ControlMap {
    std::map<std::string, std::vector<DeviceInput>> buttons;
    std::map<std::string, std::vector<DeviceInput>> axes;
};

// Every input name the game reads, with its desktop defaults.
const ControlMap& defaultControls();

// What InputSource::bindingLabel answers for `map`: "E", "1" for Digit1, "Mouse Left", "Pad A".
std::string bindingLabel(const ControlMap& map, const std::string& button);

// The defaults with the lists that `text` gives in their place. Every entry that cannot be used
// (not JSON, an unknown name or input, an axis input for a button) adds a line to `problems`
// naming `label` and the entry; the name keeps its defaults.
ControlMap parseControls(const std::string& text, const std::string& label, std::vector<std::string>& problems);

// parseControls of the file; a missing file gives the defaults silently.
ControlMap readControls(const std::filesystem::path& file, std::vector<std::string>& problems);

}  // namespace lurk
