#pragma once
// Reading content/models/NAME.glb. Touches nothing but the file, so the background scene load's
// worker may call it for the models a scene names while the game runs on.

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/model/model_data.h"

namespace lurk {

// The model `name` ("Stalker"; a checked model stem) of the models folder under `contentRoot`;
// null, with `problem` naming the file ("models/Stalker.glb: ..."), when it is missing or bad.
std::shared_ptr<const ModelData> readModelFile(const std::filesystem::path& contentRoot, const std::string& name,
                                               std::string& problem);

// The models a scene document names, so they can be read ahead: every Model component's model
// and every "model:Model#Animation" (templates included). Names that are not model names are
// left for the scene's reader to refuse.
std::set<std::string> modelsNamedIn(const nlohmann::json& document);

}  // namespace lurk
