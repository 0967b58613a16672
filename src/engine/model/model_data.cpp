/*
 * Finds a model's animations by their short names and spells out node paths, using the
 * "<Model>#<Animation>" clip names and the parent links.
 */
#include "engine/model/model_data.h"

namespace lurk {

const AnimationClip* ModelData::animation(const std::string& shortName) const {
    const std::string full = name + "#" + shortName;
    for (const AnimationClip& clip : animations) {
        if (clip.name == full) return &clip;
    }
    return nullptr;
}

std::string ModelData::animationNames() const {
    std::string names;
    for (const AnimationClip& clip : animations) {
        // Cuts off the model's name and the '#': for "Stalker#Walk", 7 + 1 characters go and
        // "Walk" remains.
        names += (names.empty() ? "" : ", ") + clip.name.substr(name.size() + 1);
    }
    return names.empty() ? "none" : names;
}

std::string ModelData::pathOf(int index) const {
    std::string path;
    // Climbs from the node to its root, putting each parent's name in front; it ends because the
    // parent links hold no loop.
    for (int n = index; n >= 0; n = nodes[static_cast<size_t>(n)].parent) {
        path = path.empty() ? nodes[static_cast<size_t>(n)].name : nodes[static_cast<size_t>(n)].name + "/" + path;
    }
    return path;
}

}  // namespace lurk
