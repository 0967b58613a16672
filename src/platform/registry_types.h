#pragma once
// The argument an operation bound in content may take: none, or one int, float, bool, string or
// scene object.

#include <string>
#include <variant>

#include "platform/ref.h"

namespace lurk {

class SceneObject;

using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;

enum class ArgKind { None, Int, Float, Bool, String, Object };

inline ArgKind kindOf(const Arg& arg) { return static_cast<ArgKind>(arg.index()); }
const char* argKindName(ArgKind kind);

}  // namespace lurk
