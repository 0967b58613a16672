// The names a prompt shows for the control that works a button: "E  Open" on a desktop with the
// default controls, "F  Open" once controls.json binds Interact to F.

#include "engine/input/controls.h"

namespace lurk {

namespace {

std::string keyLabel(Key key) {
    if (key >= Key::Digit0 && key <= Key::Digit9) {
        return std::string(1, static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(Key::Digit0))));
    }
    return keyName(key);
}

}  // namespace

std::string bindingLabel(const ControlMap& map, const std::string& button) {
    const auto bound = map.buttons.find(button);
    if (bound == map.buttons.end() || bound->second.empty()) return "";
    for (const DeviceInput& input : bound->second) {
        if (input.kind == DeviceInput::Kind::Key) return keyLabel(input.key);
    }
    return deviceInputName(bound->second.front());
}

std::string InputSource::bindingLabel(const std::string& button) const {
    return lurk::bindingLabel(defaultControls(), button);
}

std::string Input::bindingLabel(const std::string& button) const {
    return source_ ? source_->bindingLabel(button) : lurk::bindingLabel(defaultControls(), button);
}

}  // namespace lurk
