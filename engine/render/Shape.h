#pragma once

#include <array>
#include <string_view>

#include "engine/core/GameObject.h"

namespace drev {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder };

// What a scene object looks like: a unit shape scaled by its transform, in one colour. The desktop window
// draws these; headless runs only keep them.
class Shape final : public Component {
public:
    static constexpr const char* kTypeName = "Shape";
    static void Describe(TypeBuilder<Shape>& t) { t.field("kind", &Shape::kind).field("color", &Shape::color); }
    ShapeKind kind = ShapeKind::Box;
    Color color = Color::white();
};

template <>
struct EnumNames<ShapeKind> {
    static constexpr std::array<std::string_view, 4> names{"Box", "Sphere", "Capsule", "Cylinder"};
};

}  // namespace drev
