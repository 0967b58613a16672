/*
 * Describes the component with no fields and no methods.
 */
#include "enemy/HidePlace.h"

namespace lurk {

void HidePlace::describe(Describe<HidePlace>&) {}

}  // namespace lurk
