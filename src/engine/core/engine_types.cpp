#include "engine/core/engine.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/ui.h"

namespace lurk {

void registerEngineTypes(Registry& registry) {
    registry.add<ClipPlayer>("ClipPlayer");
    registry.add<AudioSource>("AudioSource");
    registry.add<RectTransform>("RectTransform");
    registry.add<Text>("Text");
    registry.add<Image>("Image");
    registry.add<Slider>("Slider");
    registry.add<Button>("Button");
    registry.add<Panel>("Panel");
}

}  // namespace lurk
