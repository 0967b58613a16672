/*
 * Lists the item's three content fields for the component description.
 */
#include "world/Item.h"

namespace lurk {

void Item::describe(Describe<Item>& d) {
    d.field("itemID", &Item::itemID).field("itemName", &Item::itemName).field("pickupSound", &Item::pickupSound);
}

}  // namespace lurk
