#pragma once
// Reading a clip from JSON, for clip files and for clips written inline in a scene. The format is
// in docs/clips.md.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/animation.h"

namespace lurk {

// Told each problem: where in the clip ("curves[1].keys[2]"; empty for the clip as a whole), and
// what is wrong there.
using ClipProblem = std::function<void(const std::string& where, const std::string& message)>;

// A clip file is named by its file; a clip written in a scene names itself.
enum class ClipSource { File, Scene };

// A place below another in a message: "curves[0]" and "keys" make "curves[0].keys"; a part
// "[2]" joins without a dot; either one empty gives the other.
std::string placeIn(const std::string& where, const std::string& part);

// A JSON number that is also a finite float.
bool finiteFloat(const nlohmann::json& j, float& out);

// Reads `j` into `out`. Returns false once it has told `problem` about every fault.
bool readClip(const nlohmann::json& j, ClipSource source, AnimationClip& out, const ClipProblem& problem);

}  // namespace lurk
