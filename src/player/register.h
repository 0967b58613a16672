/*
 * Declares the call that adds the player components to a registry.
 */
#pragma once

namespace lurk {
class Registry;
void registerPlayerFolder(Registry& registry);
}  // namespace lurk
