#pragma once
// Advances every clip player and every animator that is on, once per frame, after the timed
// sequences: the players first, then the animators.

#include <vector>

namespace lurk {

class Animator;
class ClipPlayer;

class Animation {
public:
    void add(ClipPlayer& player);
    void remove(ClipPlayer& player);
    void add(Animator& animator);
    void remove(Animator& animator);
    void advance(double dt);

private:
    std::vector<ClipPlayer*> players_;
    std::vector<Animator*> animators_;
};

}  // namespace lurk
