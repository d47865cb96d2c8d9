#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace drev::kit {
class Weapon;
}

namespace drev::game {

// Puts the shop's guns in the player's hands: at level start every owned gun is carried and every other
// one taken away; pickups hand out a gun, switch to it and add ammunition. Guns[i] is the gun of shop item
// index i; gun number g = i + 1 is what pickups carry.
class GunLoader final : public Behaviour {
public:
    static constexpr const char* kTypeName = "GunLoader";
    static void Describe(TypeBuilder<GunLoader>& t);
    static constexpr int kShopGuns = 16;
    static constexpr int kPickupRounds = 50;
    static constexpr int kFirstMagazine = 30;

    // The gun loader created last; pickups reach it here.
    static StaticRef<GunLoader> instance;

    std::vector<Ref<GameObject>> Guns;

    void Awake() override;
    void Start() override;

    // Sets every gun's carried flag from the stored purchase flags.
    void LoadGun();
    // Hands gun number GunNumber to the player.
    void PickGun(int GunNumber);

    // The kit's weapon-order position of a shop gun: numbers 1 to 5 sit at g + 2, 6 to 16 at g + 8 (the
    // kit's own weapons fill the positions between). -1 for other numbers.
    static int WeaponPosition(int GunNumber);

private:
    kit::Weapon* weaponOf(int index) const;
};

// A gun pickup: the player walking into its trigger gets gun number GunNumber from the loader, and the
// pickup is gone.
class NewGunPickScript final : public Behaviour {
public:
    static constexpr const char* kTypeName = "NewGunPickScript";
    static void Describe(TypeBuilder<NewGunPickScript>& t);

    std::string PlayerTag = "Player";
    int GunNumber = 1;

    void OnTriggerEnter(Ref<Collider> other) override;
};

}  // namespace drev::game
