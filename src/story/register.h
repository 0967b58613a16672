/*
 * Needs only a forward declaration, since Registry is passed by reference.
 */
#pragma once

namespace lurk {
class Registry;
void registerStoryFolder(Registry& registry);
}  // namespace lurk
