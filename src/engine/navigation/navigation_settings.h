#pragma once
// settings.navigation of a scene file: the agent's size and the bake's grid.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/navigation.h"

namespace lurk {

// Recast sizes in cells: every limit below comes from what its grid can hold.
struct NavigationCells {
    int agentRadius = 0;  // ceil(radius / cellSize)
    int agentHeight = 0;  // ceil(height / cellHeight)
    int agentClimb = 0;   // floor(climb / cellHeight)
};
NavigationCells navigationCells(const NavigationSettings& settings);

// A count of cells as Recast takes it: rounded as given, held within 0..kMostCells, so that even a
// size over a vanishing cell never overflows the int.
inline constexpr int kMostCells = 1 << 30;
int cellCount(double cells);

// Reads the "navigation" key of a scene's settings (defaults for whatever is left out). Throws
// ContentError listing every problem, each naming the file and the setting.
NavigationSettings readNavigationSettings(const nlohmann::json& sceneSettings, const std::string& fileLabel);

// "Hall.json: (scene): settings.navigation.cellSize: <message>": a problem of the settings.
std::string navigationSettingProblem(const std::string& fileLabel, const std::string& setting,
                                     const std::string& message);

}  // namespace lurk
