#pragma once
// The plain jump scare: anything that enters the volume shows the scare object and plays the
// sound for 2 seconds; then the trigger removes itself. Every entry starts its own scare, and the
// first to end takes the others with it.

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/registry.h"
#include "platform/scene_object.h"

namespace lurk {

class JumpScare : public Component {
public:
    static void describe(Describe<JumpScare>& d);

    Ref<SceneObject> jumpScareOBJ;  // shown during the scare
    Ref<AudioSource> audioSource;   // the scare sound

    void onCreate() override;
    void onTriggerEnter(Collider& other) override;
    void checkContent(std::vector<std::string>& problems) const override;

private:
    Sequence scare();
};

}  // namespace lurk
