#pragma once
// Reading scene files: JSON documents of objects, components and templates. See
// content/README.md for the format.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene.h"

namespace lurk {

// Throws ContentError naming the file and the place the text stops being JSON.
nlohmann::json parseSceneText(const std::string& text, const std::string& file);

// Reads and parses a scene file. Throws ContentError naming the file.
nlohmann::json readSceneFile(const std::filesystem::path& file, const std::string& label);

// Builds the document's objects and templates into `scene` without bringing them to life (no
// hooks run; Scene::join does that). Throws ContentError listing every problem, one per line.
void readSceneDocument(Scene& scene, const nlohmann::json& document, const std::string& file);

// Builds a copy of a template into `scene`, not yet brought to life.
SceneObject& buildFromTemplate(Scene& scene, const ObjectTemplate& objectTemplate, Transform* parent);

}  // namespace lurk
