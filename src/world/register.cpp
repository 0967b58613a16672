/*
 * Gives the registry this folder's component types, each under a text name equal to its class
 * name. The name is a separate string, so renaming a class does not change it.
 */
#include "world/register.h"

#include "world/Door.h"
#include "world/Inventory.h"
#include "world/Item.h"
#include "world/ItemsDatabase.h"
#include "world/Lock.h"
#include "world/Puzzle.h"
#include "world/TriggerEvents.h"

namespace lurk {

void registerWorldFolder(Registry& registry) {
    registry.add<Item>("Item");
    registry.add<ItemsDatabase>("ItemsDatabase");
    registry.add<Inventory>("Inventory");
    registry.add<Door>("Door");
    registry.add<DoorSiders>("DoorSiders");
    registry.add<Lock>("Lock");
    registry.add<Puzzle>("Puzzle");
    registry.add<PuzzleBlock>("PuzzleBlock");
    registry.add<TriggerEvents>("TriggerEvents");
}

}  // namespace lurk
