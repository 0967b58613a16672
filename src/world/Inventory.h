#pragma once
// The player's one-item inventory. So far only held by the game controller for the player.

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class Inventory : public Component {
public:
    static void describe(Describe<Inventory>& d);
};

}  // namespace lurk
