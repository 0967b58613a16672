// libFuzzer target for the controls file: any bytes as controls.json in the data directory, read
// as the desktop host reads it.
//
// Beyond "never crashes", it checks on every input:
// - every problem is one line naming the file;
// - the map binds exactly the names the game reads, each to inputs of its own kind (axis inputs
//   for an axis, buttons for a button), and each input's name reads back as the same input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/controls.h"
#include "fuzz_support.h"

namespace {

using lurk::fuzz::check;

template <class Lists>
void checkLists(const Lists& lists, const Lists& defaults, bool axis) {
    check(lists.size() == defaults.size(), "every name the game reads is bound, and no other");
    for (const auto& [name, inputs] : lists) {
        check(defaults.contains(name), "only names the game reads are bound");
        for (const lurk::DeviceInput& input : inputs) {
            check(input.isAxis() == axis, "an axis gets axis inputs, a button buttons");
            lurk::DeviceInput again;
            check(lurk::parseDeviceInput(lurk::deviceInputName(input), again) && again == input,
                  "an input's name reads back as the input");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = lurk::fuzz::scratchFolder() / "controls.json";
    lurk::fuzz::writeBytes(file, std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> problems;
    const lurk::ControlMap map = lurk::readControls(file, problems);
    for (const std::string& problem : problems) {
        check(problem.starts_with(file.string() + ": "), "a problem names the file");
        check(problem.find('\n') == std::string::npos, "a problem is one line");
    }
    checkLists(map.buttons, lurk::defaultControls().buttons, false);
    checkLists(map.axes, lurk::defaultControls().axes, true);
    for (const auto& [name, inputs] : map.buttons) (void)lurk::bindingLabel(map, name);
    return 0;
}
