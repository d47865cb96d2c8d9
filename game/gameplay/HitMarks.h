#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace drev::kit {
class WeaponManager;
}

namespace drev::game {

// What a shot leaves where it lands, by what it met.
enum class MarkKind { Dust, Sparks, Flesh };

// A soldier's part ("Flesh", or a body part) bleeds; metal (tagged "Metal", or drawn in a metal material)
// sparks; anything else throws up dust.
MarkKind MarkKindOf(const GameObject& hit);

// The marks of the player's shots: a small puff or spray where each shot of the weapon in hand landed, for a
// moment. The marks are a fixed set of objects under this one, made as needed up to `capacity`; a shot with
// all of them showing takes the oldest.
class HitMarks final : public Behaviour {
public:
    static constexpr const char* kTypeName = "HitMarks";
    static void Describe(TypeBuilder<HitMarks>& t);

    Ref<kit::WeaponManager> weapons;
    int capacity = 32;
    float lifetime = 0.5f;  // seconds a mark shows

    // Leaves a mark of `kind` at `point` on a surface facing `normal`.
    void Leave(MarkKind kind, Vec3 point, Vec3 normal);
    // Marks showing now.
    int showing() const;
    int made() const { return static_cast<int>(marks_.size()); }
    // The kind of the mark left last (Dust before any).
    MarkKind lastKind() const { return lastKind_; }
    Vec3 lastPoint() const { return lastPoint_; }

    void Update() override;
    void LateUpdate() override;

private:
    struct Mark {
        Ref<GameObject> object;
        double bornAt = 0;
        MarkKind kind = MarkKind::Dust;
        float size = 0;
    };
    Mark* freeMark();

    std::vector<Mark> marks_;
    MarkKind lastKind_ = MarkKind::Dust;
    Vec3 lastPoint_;
};

}  // namespace drev::game

namespace drev {
template <>
struct EnumNames<game::MarkKind> {
    static constexpr std::array<std::string_view, 3> names{"Dust", "Sparks", "Flesh"};
};
}  // namespace drev
