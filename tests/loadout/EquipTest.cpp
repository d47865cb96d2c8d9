#include <vector>

#include "engine/physics/Physics.h"
#include "engine/store/PlayerPrefs.h"
#include "game/loadout/CarSelection.h"
#include "game/loadout/GunLoader.h"
#include "kit/Rigs.h"
#include "tests/loadout/LoadoutSupport.h"

namespace drev::game::testing {
namespace {

constexpr int kGuns = 17;  // the sixteen shop guns and one more, for numbers above 16

// The player on a floor with the kit's weapon order filled (positions 0 … 24, only the pistol at 2 carried)
// plus a seventeenth gun outside the order; a loader whose Guns are the sixteen shop positions and that gun.
void BuildYard() {
    auto ground = GameObject::Create("Ground");
    ground->transform.SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
    std::vector<kit::WeaponSlot> slots;
    kit::WeaponDef def;
    def.bulletsPerClip = 25;
    for (int p = 0; p <= 24; ++p) slots.push_back({p, "W" + std::to_string(p), def, p == 2, 90});
    kit::PlayerRig rig = kit::CreatePlayer({0, 0, 0}, 0, slots);
    rig.weapons->startPosition = 2;
    rig.weapons->switchTime = 0.2f;
    auto loader = GameObject::Create("GunLoader")->AddComponent<GunLoader>();
    for (int g = 1; g <= 16; ++g) loader->Guns.push_back(rig.weapon(GunLoader::WeaponPosition(g))->gameObject());
    auto extra = GameObject::Create("Gun17", rig.camera);
    auto w = extra->AddComponent<kit::Weapon>();
    w->ammo = 7;
    w->bulletsLeft = 3;
    loader->Guns.push_back(extra);
}

class EquipTest : public LoadoutFixture {
protected:
    void SetUp() override {
        LoadoutFixture::SetUp();
        catalog.Add("Yard", BuildYard);
        Fresh();
    }
    void Open(const std::vector<int>& owned = {}) {
        for (int i : owned) PlayerPrefs::SetInt(CarSelection::PurchaseKey(i), 1);
        Boot("Yard");
        loader = FindObjectOfType<GunLoader>();
        manager = FindObjectOfType<kit::WeaponManager>();
    }
    kit::Weapon& Gun(int number) {
        return *loader->Guns[static_cast<std::size_t>(number - 1)]->GetComponent<kit::Weapon>();
    }
    std::vector<int> Carried() {
        std::vector<int> out;
        for (int g = 1; g <= kGuns; ++g)
            if (Gun(g).haveWeapon) out.push_back(g);
        return out;
    }
    // A pickup of gun `number` a few steps ahead of the player, entered by walking into it.
    Ref<GameObject> Pickup(int number, Vec3 at = {0, 1, 3}) {
        auto o = GameObject::Create("GunPickup");
        o->transform.SetLocalPosition(at);
        auto c = o->AddComponent<BoxCollider>();
        c->isTrigger = true;
        c->size = {2, 2, 2};
        o->AddComponent<NewGunPickScript>()->GunNumber = number;
        return o;
    }
    void WalkInto(const Ref<GameObject>& pickup) {
        auto player = GameObject::FindWithTag("Player");
        Vec3 p = pickup->transform.position();
        player->GetComponent<kit::Player>()->Teleport({p.x, 0, p.z});
        Frames(3);
    }
    Ref<GunLoader> loader;
    Ref<kit::WeaponManager> manager;
};

TEST_F(EquipTest, EveryOwnedGunIsCarriedAtLevelStartAndEveryOtherOneTakenAway) {
    struct Case {
        const char* name;
        std::vector<int> owned;    // item indexes
        std::vector<int> carried;  // gun numbers
    };
    const Case cases[] = {{"no purchases", {}, {}}, {"the first", {0}, {1}}, {"three", {0, 5, 15}, {1, 6, 16}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The scene marks the guns as carried; only purchases keep them.
        catalog.Add("MarkedYard", [] {
            BuildYard();
            for (auto& w : FindObjectsOfType<kit::Weapon>()) w->haveWeapon = true;
        });
        for (int i : c.owned) PlayerPrefs::SetInt(CarSelection::PurchaseKey(i), 1);
        Boot("MarkedYard");
        loader = FindObjectOfType<GunLoader>();
        EXPECT_EQ(Carried(), c.carried);
        EXPECT_TRUE(manager = FindObjectOfType<kit::WeaponManager>());
    }
}

TEST_F(EquipTest, GunNumbersMapToTheKitsWeaponOrder) {
    for (int g = 1; g <= 16; ++g) EXPECT_EQ(GunLoader::WeaponPosition(g), g <= 5 ? g + 2 : g + 8) << g;
    for (int g : {0, 17, -1}) EXPECT_EQ(GunLoader::WeaponPosition(g), -1) << g;
}

// One pickup each: where the player's hands end up, the gun's reserve and magazine, and the log.
TEST_F(EquipTest, Pickups) {
    struct Case {
        const char* name;
        int number;
        bool owned;
        int position;  // in hand afterwards
        int ammo, magazine;
        bool logged;
    };
    const Case cases[] = {
        {"owned gun 1", 1, true, 3, 140, 25, true},
        {"gun 6 not owned", 6, false, 14, 140, 25, true},
        {"gun 16", 16, false, 24, 140, 25, true},
        // Past the table: given with a full magazine and no reserve, without a switch.
        {"gun 17", 17, false, 2, 0, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Open(c.owned ? std::vector<int>{c.number - 1} : std::vector<int>{});
        WalkInto(Pickup(c.number));
        EXPECT_FALSE(GameObject::Find("GunPickup")) << "a pickup is used once";
        Seconds(0.3);
        EXPECT_TRUE(Gun(c.number).haveWeapon);
        EXPECT_EQ(manager->currentWeapon(), c.position);
        EXPECT_EQ(Gun(c.number).ammo, c.ammo);
        EXPECT_EQ(Gun(c.number).bulletsLeft, c.magazine) << "the magazine is left as it was for shop guns";
        EXPECT_EQ(Logged("ENTER0"), c.logged);
        EXPECT_EQ(Logged("ENTER1"), c.logged);
    }
}

TEST_F(EquipTest, TwoPickupsOfOneGunAddAHundredRoundsAndSwitchTwice) {
    Open();
    WalkInto(Pickup(6));
    Seconds(0.3);
    manager->Equip(2);
    WalkInto(Pickup(6, {0, 1, 8}));
    Seconds(0.3);
    EXPECT_EQ(Gun(6).ammo, 190);
    EXPECT_EQ(manager->currentWeapon(), 14);
    EXPECT_EQ(CountLogged("ENTER0"), 2);
    EXPECT_EQ(CountLogged("ENTER1"), 2);

    // Past the table: the first pickup gives the gun, the second adds to its reserve.
    WalkInto(Pickup(17, {0, 1, 13}));
    WalkInto(Pickup(17, {0, 1, 18}));
    EXPECT_EQ(Gun(17).ammo, 50);
    EXPECT_EQ(Gun(17).bulletsLeft, 30);
    EXPECT_EQ(CountLogged("ENTER0"), 2);
}

TEST_F(EquipTest, OnlyThePlayerTakesAPickup) {
    Open();
    auto pickup = Pickup(1, {10, 1, 0});
    auto crate = GameObject::Create("Crate");
    crate->SetTag("Enemy");
    crate->transform.SetLocalPosition({10, 3, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    Seconds(1);  // the crate falls through the trigger onto the floor
    EXPECT_TRUE(pickup);
    EXPECT_FALSE(Gun(1).haveWeapon);
    EXPECT_FALSE(Logged("ENTER0"));
}

TEST_F(EquipTest, AGunNumberOutsideTheListIsLoggedAndChangesNothing) {
    Open();
    for (int g : {0, 18, -3}) {
        loader->PickGun(g);
        EXPECT_TRUE(Logged("GunLoader: no gun number " + std::to_string(g) + " to hand out"));
    }
    Seconds(0.3);
    EXPECT_EQ(Carried(), std::vector<int>{});
    EXPECT_EQ(manager->currentWeapon(), 2);
    EXPECT_FALSE(Logged("ENTER0"));
}

TEST_F(EquipTest, TheGameplaySceneCarriesItsShopGunsAtTheTablesPositions) {
    PlayerPrefs::SetInt(CarSelection::PurchaseKey(0), 1);
    PlayerPrefs::SetInt(CarSelection::PurchaseKey(9), 1);
    Boot("GamePlay");
    loader = FindObjectOfType<GunLoader>();
    manager = FindObjectOfType<kit::WeaponManager>();
    ASSERT_EQ(loader->Guns.size(), 16u);
    for (int g = 1; g <= 16; ++g) {
        kit::Weapon* w = manager->weaponAt(GunLoader::WeaponPosition(g));
        ASSERT_NE(w, nullptr) << g;
        EXPECT_EQ(&Gun(g), w) << g;
        EXPECT_EQ(w->haveWeapon, g == 1 || g == 10) << g;
    }
    // The kit's own weapons fill the other positions and are no shop items.
    for (int p : {0, 1, 2, 8, 9, 10, 11, 12, 13}) EXPECT_NE(manager->weaponAt(p), nullptr) << p;
    EXPECT_EQ(manager->weapons.size(), 25u);
}

}  // namespace
}  // namespace drev::game::testing
