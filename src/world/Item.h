#pragma once
// An object the player can pick up and hold. It carries a physics body: kinematic while held,
// simulated when dropped.

#include <string>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class Item : public Component {
public:
    static void describe(Describe<Item>& d);

    int itemID = 0;                          // content: needs a record in the items database
    std::string itemName;                    // content: display name
    const SoundClip* pickupSound = nullptr;  // content
};

}  // namespace lurk
