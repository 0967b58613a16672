#pragma once
// Reading an animator controller from JSON, for controller files and for controllers written
// inline in a scene. The format is in docs/animator.md.

#include <nlohmann/json.hpp>

#include "engine/animation/clip_reader.h"
#include "platform/animator.h"

namespace lurk {

class Assets;

// Reads `j` into `out`; its "clip:Name" clips come through `assets`. Each problem is told to
// `problems` with its place in the controller ("layers[0].states[2].transitions[1].to"). Returns
// false once it has told every fault.
bool readAnimatorController(const nlohmann::json& j, Assets& assets, AnimatorController& out,
                            ContentProblems& problems);

}  // namespace lurk
