// libFuzzer target for animator controllers: any bytes as content/animators/Fuzz.json, asked for
// by name as a scene's Animator asks for it, with the game's own clips beside it.
//
// Beyond "never crashes", it checks on every input:
// - a refused controller says why, each line naming the file;
// - an accepted one has a layer, every layer a state, and every index it holds (a state's clip,
//   a layer's entry, a transition's state, a condition's parameter) within what it indexes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/animator.h"
#include "platform/assets.h"

namespace {

using lurk::fuzz::check;

void checkTransition(const lurk::AnimatorTransition& transition, const lurk::AnimatorLayer& layer,
                     const lurk::AnimatorController& controller) {
    check(transition.to < layer.states.size(), "a transition goes to a state of its layer");
    for (const lurk::AnimatorCondition& condition : transition.conditions) {
        check(condition.parameter < controller.parameters.size(), "a condition asks a parameter");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto root = lurk::fuzz::scratchFolder();
    std::filesystem::create_directory_symlink(std::filesystem::path(LURK_CONTENT_DIR) / "clips", root / "clips");
    lurk::fuzz::writeBytes(root / "animators" / "Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    lurk::Assets assets(root);
    const lurk::AnimatorController* controller = assets.animator("Fuzz");
    if (!controller) {
        lurk::fuzz::checkProblemLines(assets.problem(), "animators/Fuzz.json");
        return 0;
    }
    check(controller->clipFiles.size() == controller->clips.size(), "each clip has its file beside it");
    check(!controller->layers.empty(), "a controller has a layer");
    for (const lurk::AnimatorLayer& layer : controller->layers) {
        check(!layer.states.empty(), "a layer has a state");
        check(layer.entry < layer.states.size(), "a layer enters one of its states");
        for (const lurk::AnimatorState& state : layer.states) {
            check(state.clip < controller->clips.size(), "a state plays one of the controller's clips");
            for (const auto& transition : state.transitions) checkTransition(transition, layer, *controller);
        }
        for (const auto& transition : layer.fromAnyState) checkTransition(transition, layer, *controller);
    }
    return 0;
}
