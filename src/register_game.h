#pragma once

namespace lurk {
class Registry;
// Registers every component type of the game.
void registerGameTypes(Registry& registry);
}  // namespace lurk
