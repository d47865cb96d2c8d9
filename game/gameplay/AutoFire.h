#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::kit {
class Weapon;
}  // namespace drev::kit

namespace drev::game {

// The auto-fire switch of the gameplay screen: AutoFiring follows the toggle every frame, and the kit's
// weapon update fires by itself while it is on and the crosshair rests on an enemy (see KitBridge).
class AutoFire final : public Behaviour {
public:
    static constexpr const char* kTypeName = "AutoFire";
    static void Describe(TypeBuilder<AutoFire>& t);
    static constexpr float kRange = 500;

    bool AutoFiring = false;
    // The switch created last.
    static StaticRef<AutoFire> instance;
    Ref<Toggle> toogle;

    void Awake() override;
    void Update() override;

    // The auto-fire rule, at the start of the in-hand weapon's update: with the switch on and a "Flesh" or
    // "Metal" collider at the centre of the view within kRange, the weapon is fired as by a press.
    static void Apply(kit::Weapon& weapon);

private:
    bool warned_ = false;
};

}  // namespace drev::game
