/*
 * Refreshes two texts after the frame's updates from the weapon in hand, assigning each only when
 * its content has changed.
 */
#include "game/gameplay/AmmoDisplay.h"

#include <string_view>

#include "engine/core/TypeImpl.h"

namespace drev::game {

void AmmoDisplay::Describe(TypeBuilder<AmmoDisplay>& t) {
    t.field("weapons", &AmmoDisplay::weapons)
        .field("ammoText", &AmmoDisplay::ammoText)
        .field("weaponText", &AmmoDisplay::weaponText);
}

std::string AmmoDisplay::Caption(const kit::Weapon* weapon) {
    // Null is tested before melee is read. A gun with nothing left still shows numbers, "0 / 0",
    // not the dash.
    if (!weapon || weapon->melee) return "-";
    return std::to_string(weapon->bulletsLeft) + " / " + std::to_string(weapon->ammo);
}

void AmmoDisplay::LateUpdate() {
    // A level without the kit's manager shows empty hands rather than stopping.
    const kit::Weapon* inHand = weapons ? weapons->current() : nullptr;
    if (ammoText)
        if (const std::string caption = Caption(inHand); ammoText->text != caption) ammoText->text = caption;
    if (weaponText) {
        // The view borrows the weapon's name without copying it, so it must not outlive this call.
        const std::string_view name = inHand ? std::string_view(inHand->displayName) : std::string_view();
        if (weaponText->text != name) weaponText->text = name;
    }
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::AmmoDisplay);
