#pragma once

#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace drev {

class GameObject;
class Component;

// A field's value or an operation's argument, as the driver, tests and scene bindings pass them.
// Enumerations travel as their integer value (the field knows the names).
using Value =
    std::variant<std::monostate, bool, int, float, double, std::string, Vec3, Color, Ref<GameObject>, Ref<Component>>;

std::string Describe(const Value& v);

}  // namespace drev
