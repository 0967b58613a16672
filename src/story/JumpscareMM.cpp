/*
 * Chains three flashes of the base class into one sequence.
 */
#include "story/JumpscareMM.h"

namespace lurk {

void JumpscareMM::describe(Describe<JumpscareMM>& d) {
    describeFlash(d);
    d.field("firstIn", &JumpscareMM::firstIn)
        .field("firstOut", &JumpscareMM::firstOut)
        .field("secondIn", &JumpscareMM::secondIn)
        .field("secondOut", &JumpscareMM::secondOut)
        .field("thirdIn", &JumpscareMM::thirdIn)
        .field("thirdOut", &JumpscareMM::thirdOut);
}

void JumpscareMM::onFirstFrame() { start(threeFlashes()); }

// Each flash is awaited, so a lead counts from the end of the flash before: with firstIn 1,
// firstOut 2 and secondIn 3, the second begins about 6 seconds in.
Sequence JumpscareMM::threeFlashes() {
    co_await start(flash(firstIn, firstOut));
    co_await start(flash(secondIn, secondOut));
    co_await start(flash(thirdIn, thirdOut));
}

}  // namespace lurk
