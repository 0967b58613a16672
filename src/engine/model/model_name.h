#pragma once
// How content names a model and its animations: "Stalker" or "Stalker.glb" is
// content/models/Stalker.glb, and "Stalker#Walk" the animation Walk in it. The name below the
// models folder follows the rule of every content file name (engine/render/asset_name.h), so it
// cannot leave the folder.

#include <string>

namespace lurk {

// The model's name without ".glb"; false (and `problem` says why) when it is not a model name.
bool modelStem(const std::string& name, std::string& stem, std::string& problem);

// "Stalker#Walk" into "Stalker" and "Walk"; false (and `problem` says why) when it is not that.
bool splitModelAnimation(const std::string& reference, std::string& model, std::string& animation,
                         std::string& problem);

// "Stalker.glb" for "Stalker#Walk", "Stalker.glb#Walk", "Stalker" or "Stalker.glb": the file, for messages.
std::string modelFileOf(const std::string& reference);

}  // namespace lurk
