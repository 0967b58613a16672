/*
 * Declares the function that adds the enemy components to a registry.
 */
#pragma once

namespace lurk {
class Registry;
void registerEnemyFolder(Registry& registry);
}  // namespace lurk
