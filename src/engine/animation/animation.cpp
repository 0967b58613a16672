#include "engine/animation/animation.h"

#include <algorithm>

#include "platform/animation.h"

namespace lurk {

void Animation::add(ClipPlayer& player) { players_.push_back(&player); }

void Animation::remove(ClipPlayer& player) { std::erase(players_, &player); }

void Animation::advance(double dt) {
    // Copied: a clip's end may switch other players off.
    const std::vector<ClipPlayer*> players = players_;
    for (ClipPlayer* p : players) {
        if (std::find(players_.begin(), players_.end(), p) != players_.end()) p->advance(dt);
    }
}

}  // namespace lurk
