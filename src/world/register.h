/*
 * Declares the call that adds the world folder's components to a registry.
 */
#pragma once

namespace lurk {
class Registry;
void registerWorldFolder(Registry& registry);
}  // namespace lurk
