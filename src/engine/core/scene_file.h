#pragma once
// Reading scene files: JSON documents of objects, components and templates, parsed by the JSON
// reader (engine/core/json_file.h). See content/README.md for the format.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene.h"

namespace lurk {

// Builds the document's objects and templates into `scene` without bringing them to life (no
// hooks run; Scene::join does that). Throws ContentError listing every problem, one per line.
void readSceneDocument(Scene& scene, const nlohmann::json& document, const std::string& file);

// Builds a copy of a template into `scene`, not yet brought to life.
SceneObject& buildFromTemplate(Scene& scene, const ObjectTemplate& objectTemplate, Transform* parent);

}  // namespace lurk
