/*
 * Decides which guns the player carries in a level. GunLoader publishes itself in Awake and, in
 * Start, copies the stored purchase flags onto the weapons in Guns. NewGunPickScript reacts to the
 * player entering its trigger, reaches the loader through the static instance and calls PickGun. A
 * pickup changes the weapon object but not the stored flags, so the next LoadGun goes by purchases
 * alone.
 */
#include "game/loadout/GunLoader.h"

#include "engine/core/Log.h"
#include "engine/core/TypeImpl.h"
#include "engine/store/PlayerPrefs.h"
#include "game/loadout/CarSelection.h"
#include "kit/Weapons.h"

namespace drev::game {

StaticRef<GunLoader> GunLoader::instance;

void GunLoader::Describe(TypeBuilder<GunLoader>& t) {
    t.field("Guns", &GunLoader::Guns).op("LoadGun", &GunLoader::LoadGun).op("PickGun", &GunLoader::PickGun);
}

// Number 5 gives position 7 and number 6 gives 14, so positions 8 to 13 are skipped; number 16
// gives 24.
int GunLoader::WeaponPosition(int GunNumber) {
    if (GunNumber >= 1 && GunNumber <= 5) return GunNumber + 2;
    if (GunNumber >= 6 && GunNumber <= kShopGuns) return GunNumber + 8;
    return -1;
}

void GunLoader::Awake() { instance = this; }

void GunLoader::Start() { LoadGun(); }

// Null can mean a bad index, an unset entry or an object without a weapon; the last two are
// logged. Callers must test the result.
kit::Weapon* GunLoader::weaponOf(int index) const {
    if (index < 0 || index >= static_cast<int>(Guns.size())) return nullptr;
    GameObject* gun = Guns[static_cast<std::size_t>(index)].get();
    if (!gun) {
        Log::Write("GunLoader: Guns[" + std::to_string(index) + "] is not set");
        return nullptr;
    }
    auto weapon = gun->GetComponent<kit::Weapon>();
    if (!weapon) Log::Write("GunLoader: " + gun->name() + " carries no weapon");
    return weapon.get();
}

void GunLoader::LoadGun() {
    // The flag is written both ways, so a gun whose purchase flag is not 1 is taken away even if
    // the scene had it switched on.
    for (int i = 0; i < static_cast<int>(Guns.size()); ++i)
        if (kit::Weapon* w = weaponOf(i)) w->haveWeapon = PlayerPrefs::GetInt(CarSelection::PurchaseKey(i), 0) == 1;
}

void GunLoader::PickGun(int GunNumber) {
    // A number the scene has no gun for would reach outside Guns: it is logged and nothing happens.
    if (GunNumber < 1 || GunNumber > static_cast<int>(Guns.size())) {
        Log::Write("GunLoader: no gun number " + std::to_string(GunNumber) + " to hand out");
        return;
    }
    kit::Weapon* w = weaponOf(GunNumber - 1);
    if (!w) return;
    if (GunNumber <= kShopGuns) {
        Log::Write("ENTER0");
        // Set before the switch starts and before the test below. A shop gun therefore takes the
        // first branch there and gains 50 rounds, even on its first pickup.
        w->haveWeapon = true;
        // Without a live manager the switch is skipped, but the gun and its rounds are still
        // given.
        if (auto& manager = kit::WeaponManager::instance; manager && manager->gameObject())
            StartCoroutine(manager->SelectWeapon(WeaponPosition(GunNumber), false, false));
        else Log::Write("GunLoader: no weapon manager to switch to gun " + std::to_string(GunNumber));
        Log::Write("ENTER1");
    }
    if (w->haveWeapon) {
        w->ammo += kPickupRounds;
    } else {
        // Reached only by numbers above kShopGuns that are not yet carried: the first pickup gives
        // a magazine of 30 and no reserve, and a second one adds 50 to ammo.
        w->ammo = 0;
        w->bulletsLeft = kFirstMagazine;
        w->haveWeapon = true;
    }
}

// ---- NewGunPickScript -----------------------------------------------------------------------------------

void NewGunPickScript::Describe(TypeBuilder<NewGunPickScript>& t) {
    t.field("PlayerTag", &NewGunPickScript::PlayerTag).field("GunNumber", &NewGunPickScript::GunNumber);
}

void NewGunPickScript::OnTriggerEnter(Ref<Collider> other) {
    if (!other || other->tag() != PlayerTag) return;
    // The slot outlives its scene: a loader left over from an earlier level is not this level's.
    if (!GunLoader::instance || !GunLoader::instance->gameObject()) {
        Log::Write("NewGunPickScript on " + object().name() + ": no gun loader in the scene");
        return;
    }
    GunLoader::instance->PickGun(GunNumber);
    Destroy(gameObject());
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::GunLoader);
DREV_REGISTER_TYPE(drev::game::NewGunPickScript);
