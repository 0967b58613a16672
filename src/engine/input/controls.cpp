/*
 * Turns the text names of keys, mouse and gamepad inputs into DeviceInput values and back, and
 * builds the map from the game's input names to them. readControls loads a file and passes its
 * text to parseControls, which lays valid entries over a copy of the defaults. Mistakes are added
 * to the caller's problem list rather than thrown, so a usable map is returned even for a broken
 * file.
 */
#include "engine/input/controls.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/whole_file.h"

namespace lurk {

namespace {

// One row of a table that is searched in both directions, by nameOf for the text and by find for
// the value, so names and values must each be unique within a table.
template <class Value>
struct Named {
    const char* name;
    Value value;
};

constexpr Named<MouseButton> kMouseButtons[] = {
    {"Mouse Left", MouseButton::Left}, {"Mouse Middle", MouseButton::Middle}, {"Mouse Right", MouseButton::Right},
};
constexpr Named<PadAxis> kPadAxes[] = {
    {"Pad LeftX", PadAxis::LeftX}, {"Pad LeftY", PadAxis::LeftY},
    {"Pad RightX", PadAxis::RightX}, {"Pad RightY", PadAxis::RightY},
    {"Pad LeftTrigger", PadAxis::LeftTrigger}, {"Pad RightTrigger", PadAxis::RightTrigger},
};
// Pad buttons are "Pad " and the button's own name ("Pad A", "Pad DpadUp").
constexpr std::string_view kPadPrefix = "Pad ";

// These name the physical axes. "Mouse X" is also the name of a game axis in makeDefaults, where
// it is a key of the map rather than an input.
constexpr Named<MouseAxis> kMouseAxes[] = {
    {"Mouse X", MouseAxis::X}, {"Mouse Y", MouseAxis::Y}, {"Mouse Wheel", MouseAxis::Wheel},
};

template <class Value, size_t N>
const char* nameOf(const Named<Value> (&table)[N], Value value) {
    for (const auto& entry : table) {
        if (entry.value == value) return entry.name;
    }
    return "?";
}

// Matches the whole text, case included, and leaves `out` alone when nothing fits, so
// parseDeviceInput can try one table after another on the same value.
template <class Value, size_t N>
bool find(const Named<Value> (&table)[N], const std::string& text, Value& out) {
    for (const auto& entry : table) {
        if (text == entry.name) {
            out = entry.value;
            return true;
        }
    }
    return false;
}

// The result of parsing is not looked at, so the texts given here must be ones parseDeviceInput
// accepts.
std::vector<DeviceInput> inputs(std::initializer_list<const char*> texts) {
    std::vector<DeviceInput> list;
    for (const char* text : texts) {
        DeviceInput input;
        parseDeviceInput(text, input);
        list.push_back(input);
    }
    return list;
}

// Besides the default inputs, this fixes which names a controls file may set and whether each is
// an axis or a button: parseControls ignores a name that is not here. A new game input therefore
// has to be added here first.
ControlMap makeDefaults() {
    ControlMap map;
    map.axes["Horizontal"] = inputs({"A/D", "Left/Right", "Pad LeftX"});
    map.axes["Vertical"] = inputs({"S/W", "Down/Up", "Pad LeftY"});
    map.axes["Mouse X"] = inputs({"Mouse X", "Pad RightX"});
    map.axes["Mouse Y"] = inputs({"Mouse Y", "Pad RightY"});
    map.axes["Mouse Scroll Wheel"] = inputs({"Mouse Wheel"});
    map.buttons["Interact"] = inputs({"E", "Mouse Left", "Pad A"});
    map.buttons["Use"] = inputs({"F", "Pad X"});
    map.buttons["Crouch"] = inputs({"C", "LeftControl", "Pad RightStick"});
    map.buttons["Drop"] = inputs({"G", "Q", "Pad Y"});
    map.buttons["Unhide"] = inputs({"Space", "Pad B"});
    map.buttons["Pause"] = inputs({"Escape", "P", "Pad Start"});
    map.buttons["Help"] = inputs({"H"});
    // One input may work several names: the left mouse button is bound to Interact as well.
    map.buttons["Fire"] = inputs({"Mouse Left"});
    return map;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Reads one name's list; false (with `why`) leaves the defaults in place.
bool readList(const nlohmann::json& value, bool axis, std::vector<DeviceInput>& out, std::string& why) {
    if (!value.is_array()) {
        why = "expected a list of inputs such as [\"E\", \"Mouse Left\", \"Pad A\"], got " + value.dump();
        return false;
    }
    // An empty list passes with no inputs, which is how a file can unbind a name altogether.
    for (const nlohmann::json& item : value) {
        if (!item.is_string()) {
            why = "expected the name of an input, got " + item.dump();
            return false;
        }
        const std::string text = item.get<std::string>();
        DeviceInput input;
        if (!parseDeviceInput(text, input)) {
            why = "unknown input " + quoted(text) +
                  (axis ? " (an axis takes key pairs such as \"A/D\", \"Pad LeftX\" or \"Mouse X\")"
                        : " (a button takes keys such as \"E\" or \"LeftControl\", \"Mouse Left\" or \"Pad A\")");
            return false;
        }
        // A known input can still be of the wrong sort: "Pad A" is refused for Horizontal, and
        // "A/D" for Interact.
        if (input.isAxis() != axis) {
            why = quoted(text) + (axis ? " is a button; an axis takes key pairs such as \"A/D\", sticks or the mouse"
                                       : " is an axis; a button takes keys, mouse buttons or gamepad buttons");
            return false;
        }
        // Items before a bad one are already in `out` when false is returned, so the caller must
        // then throw the list away.
        out.push_back(input);
    }
    return true;
}

}  // namespace

// Tries the fixed names first, then a key pair, and last a single key. On false, `out` may be
// partly filled and should not be used.
bool parseDeviceInput(const std::string& text, DeviceInput& out) {
    out = DeviceInput{};
    if (find(kMouseButtons, text, out.mouseButton)) {
        out.kind = DeviceInput::Kind::MouseButton;
        return true;
    }
    // A "Pad " name that is no button is not an error yet: "Pad LeftX" goes on to the axis table
    // below.
    if (text.starts_with(kPadPrefix) && padButtonFromName(text.substr(kPadPrefix.size()), out.padButton)) {
        out.kind = DeviceInput::Kind::PadButton;
        return true;
    }
    if (find(kPadAxes, text, out.padAxis)) {
        out.kind = DeviceInput::Kind::PadAxis;
        return true;
    }
    if (find(kMouseAxes, text, out.mouseAxis)) {
        out.kind = DeviceInput::Kind::MouseAxis;
        return true;
    }
    // Split at the first slash, the negative key coming first: "A/D" gives negative A and key D.
    // Both halves must be known keys, so "A/" fails if the empty name is no key.
    if (const size_t slash = text.find('/'); slash != std::string::npos) {
        out.kind = DeviceInput::Kind::KeyPair;
        out.negative = keyFromName(text.substr(0, slash));
        out.key = keyFromName(text.substr(slash + 1));
        return out.negative != Key::None && out.key != Key::None;
    }
    out.kind = DeviceInput::Kind::Key;
    out.key = keyFromName(text);
    return out.key != Key::None;
}

// Gives back the spelling parseDeviceInput reads, so a pair of A and D becomes "A/D" again.
std::string deviceInputName(const DeviceInput& input) {
    switch (input.kind) {
        case DeviceInput::Kind::Key: return keyName(input.key);
        case DeviceInput::Kind::MouseButton: return nameOf(kMouseButtons, input.mouseButton);
        case DeviceInput::Kind::PadButton: return std::string(kPadPrefix) + padButtonName(input.padButton);
        case DeviceInput::Kind::KeyPair: return std::string(keyName(input.negative)) + "/" + keyName(input.key);
        case DeviceInput::Kind::PadAxis: return nameOf(kPadAxes, input.padAxis);
        case DeviceInput::Kind::MouseAxis: return nameOf(kMouseAxes, input.mouseAxis);
    }
    return "?";
}

// Built on the first call and shared from then on; callers that want to change it take a copy, as
// parseControls does.
const ControlMap& defaultControls() {
    static const ControlMap defaults = makeDefaults();
    return defaults;
}

ControlMap parseControls(const std::string& text, const std::string& label, std::vector<std::string>& problems) {
    // Starting from the defaults means a name the file leaves out, or gets wrong, keeps its usual
    // inputs.
    ControlMap map = defaultControls();
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check turns into a problem message.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        problems.push_back(label + ": expected a JSON object of input names, such as { \"Interact\": [\"E\", \"Pad A\"] }; "
                           "using the default controls");
        return map;
    }
    for (const auto& [name, value] : document.items()) {
        const bool axis = map.axes.contains(name);
        if (!axis && !map.buttons.contains(name)) {
            problems.push_back(label + ": " + quoted(name) + " is not an input the game reads; ignored");
            continue;
        }
        // Filled apart from the map and moved in only when the whole list is good. It then
        // replaces the defaults for that name rather than adding to them: "Interact": ["F"] drops
        // E, the left mouse button and Pad A.
        std::vector<DeviceInput> list;
        std::string why;
        if (!readList(value, axis, list, why)) {
            problems.push_back(label + ": " + quoted(name) + ": " + why + "; keeping its defaults");
            continue;
        }
        (axis ? map.axes : map.buttons)[name] = std::move(list);
    }
    return map;
}

ControlMap readControls(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::string text, problem;
    switch (readWholeFile(file, text, problem)) {
        // Having no controls file is normal and adds no problem, unlike a file that exists but
        // cannot be read.
        case FileRead::Absent: return defaultControls();
        case FileRead::Unreadable:
            problems.push_back(file.string() + ": " + problem + "; using the default controls");
            return defaultControls();
        case FileRead::Read: break;
    }
    return parseControls(text, file.string(), problems);
}

}  // namespace lurk
