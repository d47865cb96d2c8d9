#include "game/gameplay/AmmoDisplay.h"

#include "engine/core/TypeImpl.h"

namespace drev::game {

void AmmoDisplay::Describe(TypeBuilder<AmmoDisplay>& t) {
    t.field("weapons", &AmmoDisplay::weapons).field("ammoText", &AmmoDisplay::ammoText);
}

std::string AmmoDisplay::Caption(const kit::Weapon* weapon) {
    if (!weapon || weapon->melee) return "-";
    return std::to_string(weapon->bulletsLeft) + " / " + std::to_string(weapon->ammo);
}

void AmmoDisplay::LateUpdate() {
    if (!ammoText) return;
    // A level without the kit's manager shows empty hands rather than stopping.
    const std::string caption = Caption(weapons ? weapons->current() : nullptr);
    if (ammoText->text != caption) ammoText->text = caption;
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::AmmoDisplay);
