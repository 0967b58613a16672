#pragma once
// A jump scare the player walks into: `firstTime` seconds after he enters the volume the view
// cuts to the scare for `secondTime` seconds; 0.1 seconds after it returns the trigger removes
// itself. Other tags are ignored. Every entry starts its own scare; the first to end takes the
// others with it.

#include "story/JumpscareFlash.h"

namespace lurk {

class JumpscareTrigger : public JumpscareFlash {
public:
    static void describe(Describe<JumpscareTrigger>& d);

    float firstTime = 0.0f;   // seconds from the entry to the flash
    float secondTime = 0.0f;  // seconds the flash lasts

    void onCreate() override;
    void onTriggerEnter(Collider& other) override;
    void checkContent(std::vector<std::string>& problems) const override;

private:
    Sequence scare();
};

}  // namespace lurk
