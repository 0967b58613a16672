#include "world/register.h"

#include "world/Inventory.h"

namespace lurk {

void registerWorldFolder(Registry& registry) { registry.add<Inventory>("Inventory"); }

}  // namespace lurk
