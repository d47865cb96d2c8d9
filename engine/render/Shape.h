#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace drev {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder };

// What a scene object looks like: a unit shape scaled by its transform, in a colour, optionally with the
// surface of a named material (made by the window from seeded noise; unknown names draw plain). A glowing
// shape shows its colour as it is, without light or fog (flashes, lit windows, lamps). The desktop window
// draws these; headless runs only keep them.
class Shape final : public Component {
public:
    static constexpr const char* kTypeName = "Shape";
    static void Describe(TypeBuilder<Shape>& t) {
        t.field("kind", &Shape::kind)
            .field("color", &Shape::color)
            .field("material", &Shape::material)
            .field("glow", &Shape::glow)
            .field("held", &Shape::held);
    }
    ShapeKind kind = ShapeKind::Box;
    Color color = Color::white();
    std::string material;
    bool glow = false;
    // In the player's hands: unfogged, and where the place is dark lit by a light of its own from over the
    // shoulder, so that it reads against what lies behind it, night included.
    bool held = false;
};

template <>
struct EnumNames<ShapeKind> {
    static constexpr std::array<std::string_view, 4> names{"Box", "Sphere", "Capsule", "Cylinder"};
};

}  // namespace drev
