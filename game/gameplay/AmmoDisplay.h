#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "kit/Weapons.h"

namespace drev::game {

// The HUD's rounds: the magazine and the reserve of the weapon in hand ("12 / 60"), or a dash for a melee
// weapon or empty hands, and beside them the weapon's name. Read after the frame's shots, reloads and
// switches, so it never lags a shot behind.
class AmmoDisplay final : public Behaviour {
public:
    static constexpr const char* kTypeName = "AmmoDisplay";
    static void Describe(TypeBuilder<AmmoDisplay>& t);

    Ref<kit::WeaponManager> weapons;
    Ref<Text> ammoText;
    Ref<Text> weaponText;  // the name of the weapon in hand; empty for empty hands

    void LateUpdate() override;

    // What the read-out says for the weapon (none: empty hands).
    static std::string Caption(const kit::Weapon* weapon);
};

}  // namespace drev::game
