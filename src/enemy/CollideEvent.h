#pragma once
// A thrown or dropped object that hits something hard enough makes a sound and calls the enemy
// to the spot.

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class CollideEvent : public Component {
public:
    static void describe(Describe<CollideEvent>& d);
    const SoundClip* collideSound = nullptr;  // content

    void onCollisionEnter(const Contact& contact) override;
};

}  // namespace lurk
