/*
 * Resolves a content reference to the level through a deferred lookup; an object without the
 * component is an error, and the reference stays unchanged.
 */
#include "player/PlayerLevel.h"

namespace lurk {

void FieldCodec<Ref<PlayerLevel>>::read(const Json& j, Ref<PlayerLevel>& out, ContentReader& r) {
    r.later([&out, j, &r] {
        bool none = false;
        SceneObject* o = readObjectPath(j, r, none);
        if (!o) return;
        if (PlayerLevel* level = o->getComponent<PlayerLevel>()) {
            out = level;
        } else {
            r.error(componentMissingMessage("GameControll", *o));
        }
    });
}

}  // namespace lurk
