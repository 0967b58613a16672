/*
 * Tells a registry which component types the engine itself provides, pairing each C++ type with a
 * name.
 */
#include "engine/core/engine.h"
#include "platform/animation.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/light.h"
#include "platform/model.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/touch_controls.h"
#include "platform/ui.h"

namespace lurk {

// The Engine constructor calls this before it makes its first Scene, so the types are registered
// ahead of any scene it builds. Each string matches its class name today, but nothing ties the two
// together: renaming a class leaves its registered name as it was. A new engine component type
// needs its own line here.
void registerEngineTypes(Registry& registry) {
    registry.add<ClipPlayer>("ClipPlayer");
    registry.add<Animator>("Animator");
    registry.add<AudioSource>("AudioSource");
    registry.add<RectTransform>("RectTransform");
    registry.add<Text>("Text");
    registry.add<Image>("Image");
    registry.add<Slider>("Slider");
    registry.add<Button>("Button");
    registry.add<Panel>("Panel");
    registry.add<CanvasScaler>("CanvasScaler");
    registry.add<TouchButton>("TouchButton");
    registry.add<TouchLookArea>("TouchLookArea");
    registry.add<TouchOnly>("TouchOnly");
    registry.add<Light>("Light");
    registry.add<Camera>("Camera");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Model>("Model");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<PhysicsBody>("PhysicsBody");
    registry.add<CharacterMover>("CharacterMover");
    registry.add<NavigationStatic>("NavigationStatic");
    registry.add<NavigationBlocker>("NavigationBlocker");
    registry.add<NavigationAgent>("NavigationAgent");
}

}  // namespace lurk
