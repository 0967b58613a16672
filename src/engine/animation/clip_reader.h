#pragma once
// Reading a clip from JSON, for clip files and for clips written inline in a scene. The format is
// in docs/clips.md.

#include <nlohmann/json.hpp>

#include "engine/core/content_problems.h"
#include "platform/animation.h"

namespace lurk {

class Assets;

// A clip file is named by its file; a clip written in a scene names itself.
enum class ClipSource { File, Scene };

// Reads `j` into `out`, telling `problems` each fault with its place in the clip
// ("curves[1].keys[2]"; empty for the clip as a whole). Returns false once it has told every one.
// A clip made on a model's animation ("model": "Stalker#Walk") finds it through `assets`.
bool readClip(const nlohmann::json& j, ClipSource source, Assets& assets, AnimationClip& out,
              ContentProblems& problems);

}  // namespace lurk
