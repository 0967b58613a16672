#pragma once
// Advances every clip player that is on, once per frame, after the timed sequences.

#include <vector>

namespace lurk {

class ClipPlayer;

class Animation {
public:
    void add(ClipPlayer& player);
    void remove(ClipPlayer& player);
    void advance(double dt);

private:
    std::vector<ClipPlayer*> players_;
};

}  // namespace lurk
