#pragma once
// Finding what a curve drives below a clip player's object: the object at the curve's path and,
// for a widget or light property, the component that holds it.

#include <string>

#include "platform/animation.h"

namespace lurk {

// False when the path leads nowhere or the object lacks the component; `problem` then says which.
bool findCurveTarget(SceneObject& root, const ClipCurve& curve, CurveTarget& out, std::string& problem);

}  // namespace lurk
