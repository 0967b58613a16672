#pragma once
// The triple jump scare, started on its first frame: three flashes, each with its own lead-in
// and length in seconds, the sound starting again at each; then the component idles.

#include "story/JumpscareFlash.h"

namespace lurk {

class JumpscareMM : public JumpscareFlash {
public:
    static void describe(Describe<JumpscareMM>& d);

    float firstIn = 0.0f;
    float firstOut = 0.0f;
    float secondIn = 0.0f;
    float secondOut = 0.0f;
    float thirdIn = 0.0f;
    float thirdOut = 0.0f;

    void onFirstFrame() override;

private:
    Sequence threeFlashes();
};

}  // namespace lurk
