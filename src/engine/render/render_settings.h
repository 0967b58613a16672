#pragma once
// settings.render of a scene file: the ambient light, the fog and the shadows.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/render.h"

namespace lurk {

// Reads the "render" key of a scene's settings (defaults for whatever is left out). Throws
// ContentError listing every problem, each naming the file and the setting:
// "Hall.json: (scene): settings.render.fog.density: expected a number from 0 to 100, got \"thick\"".
RenderSettings readRenderSettings(const nlohmann::json& sceneSettings, const std::string& fileLabel);

}  // namespace lurk
