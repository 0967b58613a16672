#include "world/Inventory.h"

namespace lurk {

void Inventory::describe(Describe<Inventory>&) {}

}  // namespace lurk
