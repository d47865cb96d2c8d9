/*
 * Lays out a walled test yard in code and registers it by name. The builder puts down the solid
 * blocks first, then makes the player from a fixed weapon list, hangs the screen elements on the
 * rig that comes back, and ends with the enemies. The rig must exist before the canvas part,
 * because the crosshair and health bar are stored in its camera controller and player.
 */
#include "scenes/KitTestbed.h"

#include "engine/render/Shape.h"
#include "kit/Rigs.h"
#include "scenes/Layout.h"

namespace drev::scenes {

namespace {

using namespace drev::kit;

// Pale sand and grey, so that the enemies' olive stands out against the ground as against the sky.
constexpr Color kGround{0.75f, 0.72f, 0.62f, 1};
constexpr Color kWall{0.62f, 0.62f, 0.64f, 1};

// The size goes only into the transform's scale; neither the collider nor the shape is given
// dimensions of its own.
Ref<GameObject> Block(const char* name, Vec3 centre, Vec3 size, Color color = kWall) {
    auto o = GameObject::Create(name);
    o->transform.SetLocalPosition(centre);
    o->AddComponent<BoxCollider>();
    o->transform.SetLocalScale(size);
    auto shape = o->AddComponent<Shape>();
    shape->color = color;
    return o;
}

std::vector<WeaponSlot> Loadout() {
    WeaponDef fists;
    fists.melee = true;
    fists.fireMode = FireMode::Semi;
    fists.damage = 20;
    fists.range = 2;
    fists.fireRate = 2;
    // Copies the fists as set so far, so the knife stays a semi-automatic melee weapon of range 2
    // and differs only in damage.
    WeaponDef knife = fists;
    knife.damage = 40;
    WeaponDef pistol;
    pistol.fireMode = FireMode::Semi;
    pistol.bulletsPerClip = 12;
    pistol.damage = 30;
    pistol.fireRate = 4;
    pistol.fireSound = "pistol";
    pistol.emptySound = "click";
    pistol.reloadSound = "reload";
    WeaponDef rifle;
    rifle.fireSound = "rifle";
    rifle.emptySound = "click";
    rifle.reloadSound = "reload";
    WeaponDef shotgun;
    shotgun.fireMode = FireMode::Semi;
    shotgun.bulletsPerClip = 6;
    shotgun.damage = 60;
    shotgun.fireRate = 1;
    shotgun.range = 40;
    // The leading number is the weapon's position, not its index here: the shotgun is fifth in the
    // list but sits at 8.
    return {{0, "Fists", fists, true, 0},
            {1, "Knife", knife, true, 0},
            {2, "Pistol", pistol, true, 48},
            {3, "Rifle", rifle, true, 90},
            {8, "Shotgun", shotgun, false, 18}};
}

void BuildKitTestbed() {
    // Centred half a unit down and one unit thick, so its top is at y = 0, the height used for
    // everyone's feet.
    Block("Ground", {0, -0.5f, 0}, {80, 1, 80}, kGround);
    // Inner faces lie at 40, flush with the ground's edge (40.5 less half of 1); the length of 82
    // closes the corners.
    Block("WallNorth", {0, 2, 40.5f}, {82, 4, 1});
    Block("WallSouth", {0, 2, -40.5f}, {82, 4, 1});
    Block("WallEast", {40.5f, 2, 0}, {1, 4, 80});
    Block("WallWest", {-40.5f, 2, 0}, {1, 4, 80});
    Block("Cover", {0, 1.5f, 5}, {24, 3, 1});  // hides the enemies from where the player starts

    CreateWaterZone("Pool", {20, 0.5f, -10}, {8, 1, 8});

    PlayerRig rig = CreatePlayer({0, 0, -10}, 0, Loadout());
    rig.weapons->startPosition = 2;

    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Centred on the 1280 × 720 reference screen: 620 + 20 = 640 and 340 + 20 = 360.
    auto crosshair = Element(canvas, "Crosshair", {620, 340, 40, 40})->AddComponent<Image>();
    crosshair->raycastTarget = false;
    rig.camera->GetComponent<CameraController>()->crosshair = crosshair;
    rig.player->HealthBar = Element(canvas, "HealthBar", {40, 660, 300, 24})->AddComponent<Image>();

    struct Spot {
        const char* name;
        Vec3 feet;
    };
    for (Spot s : {Spot{"EnemyWest", {-8, 0, 15}}, Spot{"EnemyMiddle", {0, 0, 20}}, Spot{"EnemyEast", {8, 0, 15}},
                   Spot{"EnemyFar", {0, 0, 32}}}) {
        auto enemy = CreateEnemy(s.name, s.feet, 180);
        enemy->SetTag("Enemy");
    }
}

}  // namespace

void AddKitTestbed(SceneCatalog& catalog) { catalog.Add("KitTestbed", BuildKitTestbed); }

}  // namespace drev::scenes
