#pragma once

namespace lurk {
class Registry;
void registerGameFolder(Registry& registry);
}  // namespace lurk
