#pragma once
// A bed or chest the player hides in. Its behaviour comes with the enemy's hide-place checks;
// the player controller and the game controller only hold references to it for now.

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class HidePlace : public Component {
public:
    static void describe(Describe<HidePlace>& d);
};

}  // namespace lurk
