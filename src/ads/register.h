#pragma once

namespace lurk {
class Registry;
void registerAdsFolder(Registry& registry);
}  // namespace lurk
