/*
 * Answers per-frame questions about keys, pad buttons, named buttons and axes from two snapshots,
 * current_ and previous_. beginFrame shifts the snapshots and lets the source update pending_, the
 * raw state kept between polls. refreshVirtualButtons then derives current_ from pending_ by
 * hiding what has been taken and adding the on-screen buttons. The button and key queries read
 * only these snapshots, while getAxis also looks at the on-screen axes at the moment it is asked.
 */
#include "platform/input.h"

#include <algorithm>
#include <utility>

namespace lurk {

namespace {

struct KeyNameEntry {
    Key key;
    const char* name;
};

// Read in both directions, so names must stay unique: the first matching row wins. A key without a
// row prints as "None" and cannot be found by name.
constexpr KeyNameEntry kKeyNames[] = {
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"},
    {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"},
    {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"},
    {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"},
    {Key::Y, "Y"}, {Key::Z, "Z"},
    {Key::Digit0, "Digit0"}, {Key::Digit1, "Digit1"}, {Key::Digit2, "Digit2"},
    {Key::Digit3, "Digit3"}, {Key::Digit4, "Digit4"}, {Key::Digit5, "Digit5"},
    {Key::Digit6, "Digit6"}, {Key::Digit7, "Digit7"}, {Key::Digit8, "Digit8"},
    {Key::Digit9, "Digit9"},
    {Key::Escape, "Escape"}, {Key::Tab, "Tab"}, {Key::Space, "Space"}, {Key::Return, "Return"},
    {Key::Backspace, "Backspace"},
    {Key::LeftShift, "LeftShift"}, {Key::RightShift, "RightShift"},
    {Key::LeftControl, "LeftControl"}, {Key::RightControl, "RightControl"},
    {Key::LeftAlt, "LeftAlt"}, {Key::RightAlt, "RightAlt"},
    {Key::Up, "Up"}, {Key::Down, "Down"}, {Key::Left, "Left"}, {Key::Right, "Right"},
    {Key::F1, "F1"}, {Key::F2, "F2"}, {Key::F3, "F3"}, {Key::F4, "F4"}, {Key::F5, "F5"},
    {Key::F6, "F6"}, {Key::F7, "F7"}, {Key::F8, "F8"}, {Key::F9, "F9"}, {Key::F10, "F10"},
    {Key::F11, "F11"}, {Key::F12, "F12"},
};

struct PadButtonNameEntry {
    PadButton button;
    const char* name;
};

constexpr PadButtonNameEntry kPadButtonNames[] = {
    {PadButton::A, "A"}, {PadButton::B, "B"}, {PadButton::X, "X"}, {PadButton::Y, "Y"},
    {PadButton::Back, "Back"}, {PadButton::Start, "Start"},
    {PadButton::LeftStick, "LeftStick"}, {PadButton::RightStick, "RightStick"},
    {PadButton::LeftShoulder, "LeftShoulder"}, {PadButton::RightShoulder, "RightShoulder"},
    {PadButton::DpadUp, "DpadUp"}, {PadButton::DpadDown, "DpadDown"},
    {PadButton::DpadLeft, "DpadLeft"}, {PadButton::DpadRight, "DpadRight"},
};

// Takes out of `held` what is taken; what was taken and is held no longer is free again.
template <class Code>
void withoutTaken(std::set<Code>& held, std::set<Code>& taken) {
    // Pruning must come first. A taken Escape stays hidden for as long as `held` has it; the first
    // refresh without it frees it, and its next press is reported again.
    std::erase_if(taken, [&](Code code) { return !held.contains(code); });
    for (Code code : taken) held.erase(code);
}

}  // namespace

// `out` is written only when the result is true. Matching is exact, so "start" does not find
// "Start".
bool padButtonFromName(const std::string& name, PadButton& out) {
    for (const PadButtonNameEntry& entry : kPadButtonNames) {
        if (name == entry.name) {
            out = entry.button;
            return true;
        }
    }
    return false;
}

const char* padButtonName(PadButton button) {
    for (const PadButtonNameEntry& entry : kPadButtonNames) {
        if (button == entry.button) return entry.name;
    }
    return "?";
}

Key keyFromName(const std::string& name) {
    for (const KeyNameEntry& entry : kKeyNames) {
        if (name == entry.name) {
            return entry.key;
        }
    }
    // A bare digit is how people write the digit row.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        // Needs the digit keys to be consecutive in Key: "5" gives Digit0 + 5, which is Digit5.
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
    }
    return Key::None;
}

const char* keyName(Key key) {
    for (const KeyNameEntry& entry : kKeyNames) {
        if (key == entry.key) {
            return entry.name;
        }
    }
    return "None";
}

Input::Input() = default;
Input::~Input() = default;

// The old source is destroyed here. A null source is allowed: beginFrame then skips the poll, and
// what was held reads as released in the next frame.
void Input::setSource(std::unique_ptr<InputSource> source) {
    source_ = std::move(source);
    // What the old source held, the new one has not said: it starts from nothing held.
    pending_ = InputState{};
    // Marks left from the old source would hide a key that the new one holds in its very first
    // poll.
    takenKeys_.clear();
    takenPadButtons_.clear();
}

// Call once a frame, before any query. The shift into previous_ has to precede the poll, or the
// down and up queries would compare a frame with itself.
void Input::beginFrame(double realTime) {
    previous_ = std::move(current_);
    if (source_) {
        source_->poll(realTime, pending_);
    }
    // Brings over axes, pointer and touches as they are; the refresh then rebuilds the key, pad
    // and button sets.
    current_ = pending_;
    refreshVirtualButtons();
}

// Holds are not counted: after two holds of one name, a single release ends it. The change reaches
// current_ at the next refresh.
void Input::setVirtualButton(const std::string& name, bool held) {
    if (held) {
        virtualButtons_.insert(name);
    } else {
        virtualButtons_.erase(name);
    }
}

void Input::refreshVirtualButtons() {
    // Starts again from the raw set each time. Filtering the already filtered set would make taken
    // keys look released and free them too early. It also lets the refresh run more than once in a
    // frame.
    current_.keys = pending_.keys;
    withoutTaken(current_.keys, takenKeys_);
    current_.padButtons = pending_.padButtons;
    withoutTaken(current_.padButtons, takenPadButtons_);
    current_.buttons = pending_.buttons;
    // A button goes only when every holder is taken: with Space and the mouse both holding it,
    // taking Space leaves it held. Names without a holders entry are never dropped.
    for (const auto& [name, holders] : pending_.holders) {
        const bool byFreeKey = std::ranges::any_of(holders.keys, [&](Key k) { return !takenKeys_.contains(k); });
        const bool byFreePad =
            std::ranges::any_of(holders.padButtons, [&](PadButton b) { return !takenPadButtons_.contains(b); });
        const bool byFreeMouse = holders.mouse && !pointerTaken(kMousePointer);
        if (!byFreeKey && !byFreePad && !byFreeMouse) current_.buttons.erase(name);
    }
    // Added after the filter, so a button held on screen stays held even when its keys are taken.
    current_.buttons.insert(virtualButtons_.begin(), virtualButtons_.end());
}

// The refresh frees taken keys once they are released, but it leaves this set alone, so a taken
// pointer has to be given back by a call with false.
void Input::setPointerTaken(int pointerId, bool taken) {
    if (taken) {
        takenPointers_.insert(pointerId);
    } else {
        takenPointers_.erase(pointerId);
    }
}

bool Input::getButton(const std::string& name) const {
    return current_.buttons.contains(name);
}

bool Input::getButtonDown(const std::string& name) const {
    return current_.buttons.contains(name) && !previous_.buttons.contains(name);
}

bool Input::getButtonUp(const std::string& name) const {
    return !current_.buttons.contains(name) && previous_.buttons.contains(name);
}

// A name that neither map knows reads as 0, without an error.
float Input::getAxis(const std::string& name) const {
    // At rest an on-screen stick leaves the keys, mouse and gamepad in charge, so one scene
    // plays by touch and on a desktop alike.
    if (auto axis = virtualAxes_.find(name); axis != virtualAxes_.end() && axis->second->value() != 0.0f) {
        return axis->second->value();
    }
    if (auto axis = current_.axes.find(name); axis != current_.axes.end()) {
        return axis->second;
    }
    return 0.0f;
}

bool Input::getKey(Key key) const {
    return current_.keys.contains(key);
}

bool Input::getKeyDown(Key key) const {
    return current_.keys.contains(key) && !previous_.keys.contains(key);
}

// Also true when a held key becomes taken: the filter removes it from current_ while previous_
// still has it.
bool Input::getKeyUp(Key key) const {
    return !current_.keys.contains(key) && previous_.keys.contains(key);
}

bool Input::getPadButton(PadButton button) const {
    return current_.padButtons.contains(button);
}

bool Input::getPadButtonDown(PadButton button) const {
    return current_.padButtons.contains(button) && !previous_.padButtons.contains(button);
}

// A second registration under a name replaces the first in the map. The earlier axis lives on with
// whoever holds it, but getAxis no longer reads it.
std::shared_ptr<VirtualAxis> Input::registerVirtualAxis(const std::string& name) {
    auto axis = std::make_shared<VirtualAxis>(name);
    virtualAxes_[name] = axis;
    return axis;
}

void Input::unregisterVirtualAxis(const std::string& name) {
    virtualAxes_.erase(name);
}

bool Input::hasVirtualAxis(const std::string& name) const {
    return virtualAxes_.contains(name);
}

}  // namespace lurk
