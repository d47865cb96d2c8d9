#include "scenes/GamePlay.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "engine/ui/UI.h"
#include "game/ads/Share.h"
#include "game/gameplay/AmmoDisplay.h"
#include "game/gameplay/AutoFire.h"
#include "game/gameplay/AutoPause.h"
#include "game/gameplay/BombCharge.h"
#include "game/gameplay/CombatHud.h"
#include "game/gameplay/ControlFeedback.h"
#include "game/gameplay/ControlWords.h"
#include "game/gameplay/EdgeMarkers.h"
#include "game/gameplay/Enemies.h"
#include "game/gameplay/EntrySound.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/HitMarks.h"
#include "game/gameplay/KitBridge.h"
#include "game/gameplay/LevelClock.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/MissionAI.h"
#include "game/gameplay/MissionUI.h"
#include "game/gameplay/Objective.h"
#include "game/gameplay/Score.h"
#include "game/gameplay/TouchControls.h"
#include "game/gameplay/Tutorial.h"
#include "game/gameplay/TutorialControls.h"
#include "game/loadout/GunLoader.h"
#include "game/loadout/InLevel.h"
#include "game/menus/ShowCoins.h"
#include "kit/CameraController.h"
#include "kit/Rigs.h"
#include "kit/SoldierTuning.h"
#include "kit/ViewModel.h"
#include "scenes/Briefings.h"
#include "scenes/Environments.h"
#include "scenes/GamePlayLevels.h"
#include "scenes/GunModels.h"
#include "scenes/Layout.h"
#include "scenes/LevelLayout.h"
#include "scenes/LoadoutGuns.h"
#include "scenes/SceneSounds.h"
#include "scenes/SoldierDress.h"

namespace drev::scenes {

namespace {

using game::Mission;

// Where everything stands: GamePlayLevels.h; the cover and the enemies' places: LevelLayout.h.
constexpr float kGateReach = 4;
// The gate's 6 units take 48 steps of 0.125. That is a power of two, so the running sum lands on 6
// exactly; a step such as 0.1 would gather rounding error and could miss the end by a fraction.
constexpr float kGateSlidePerStep = 0.125f;  // open in just under a second, in steps a float adds exactly
constexpr float kHealthAmount = 25;
constexpr float kHealthStay = 90;

// Pass solid as false when the block is to be walked into, and give it a collider through Trigger
// afterwards. That way a pick-up or an objective has just the trigger and no second collider to
// stop the player in front of it.
Ref<GameObject> Block(const std::string& name, Ref<GameObject> parent, Vec3 at, Vec3 size, Color color,
                      ShapeKind kind = ShapeKind::Box, bool solid = true) {
    auto o = Shaped(parent, name, at, size, kind, color);
    if (solid) o->AddComponent<BoxCollider>();
    return o;
}

// An object with a place and a heading but nothing to see. It serves as a spawn point, as a
// sensor, and as the parent of a visible body that needs an offset of its own.
Ref<GameObject> Marker(const std::string& name, Ref<GameObject> parent, Vec3 at, float yawDeg = 0) {
    auto o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(at);
    o->transform.SetLocalRotation(Quat::Euler(0, yawDeg, 0));
    return o;
}

// A trigger reports what enters it without blocking the way. The size is independent of the
// visible shape, so an item can be reached from further off than its outline.
Ref<BoxCollider> Trigger(Ref<GameObject> o, Vec3 size) {
    auto c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = true;
    return c;
}

// The object must already have a RectTransform, as the interface helpers' elements do; the result
// is used unchecked. The same object is handed back so that the call can wrap a creation.
Ref<GameObject> Anchored(Ref<GameObject> o, Anchor anchor) {
    o->GetComponent<RectTransform>()->anchor = anchor;
    return o;
}

// A text of the level's screens: outlined, since it may sit over any environment's sky or ground.
Ref<Text> HudLabel(Ref<GameObject> parent, const char* name, Rect rect, const std::string& text,
                   Anchor anchor = Anchor::Centre) {
    auto label = Outlined(Label(parent, name, rect, text));
    Anchored(label->gameObject(), anchor);
    return label;
}

// A panel's title, in the larger type.
void Title(Ref<GameObject> panel, const char* name, Rect rect, const char* text) {
    HudLabel(panel, name, rect, text)->fontSize = 40;
}

// A captioned button of the level's screens, handed back as its object; the small round controls take a
// smaller type, so that their captions fit.
Ref<GameObject> Control(Ref<GameObject> parent, const char* name, Rect rect, Ref<Component> target,
                        const char* operation, const char* caption, Anchor anchor = Anchor::Centre) {
    auto button = ButtonAt(parent, name, rect, target, operation);
    auto text = Outlined(Captioned(button, caption));
    if (rect.width < 120) text->fontSize = 22;
    return Anchored(button->gameObject(), anchor);
}

// A control of the HUD: its icon over its caption, or the icon alone when there is no caption.
Ref<GameObject> IconControl(Ref<GameObject> parent, const char* name, Rect rect, Ref<Component> target,
                            const char* operation, const char* caption, const char* icon, Anchor anchor) {
    // With a caption the icon is half the shorter side and its top sits at 92% of the height. For
    // the fire button, {1080, 80, 140, 140}, the side is 70 and the icon spans y 138.8 to 208.8.
    // The caption spans 88.4 to 138.8, so the two meet without overlapping. Without a caption the
    // icon takes 70% and is centred: the 64-unit pause button gets 44.8.
    auto button = ButtonAt(parent, name, rect, target, operation);
    const float side = std::min(rect.width, rect.height) * (*caption ? 0.5f : 0.7f);
    const float top = *caption ? rect.y + rect.height * 0.92f : rect.y + (rect.height + side) / 2;
    Picture(button->gameObject(), "imgIcon", {rect.x + (rect.width - side) / 2, top - side, side, side}, icon)
        ->raycastTarget = false;
    if (*caption) {
        auto text = Outlined(Label(button->gameObject(), "txtCaption",
                                   {rect.x, rect.y + rect.height * 0.06f, rect.width, rect.height * 0.36f}, caption));
        // The limit is strict: the 90-wide Reload button gets 17, while Jump, exactly 100 wide,
        // gets 20.
        text->fontSize = rect.width < 100 ? 17 : 20;
    }
    return Anchored(button->gameObject(), anchor);
}

// A screen over the level, filling the whole layout area.
Ref<GameObject> Panel(Ref<GameObject> parent, const char* name, bool shown) {
    // The panel stretches with the screen instead of keeping to one corner. It has no image of its
    // own, so a caller that wants it to dim the view or take presses adds one.
    auto o = Anchored(Element(parent, name, kFullScreen), Anchor::Stretch);
    if (!shown) o->SetActive(false);
    return o;
}

// A read-out with its icon on the left: the icon says what the figure counts.
Ref<Text> Counter(Ref<GameObject> parent, const char* name, const char* iconName, const char* sprite, Rect rect,
                  Anchor anchor) {
    // The icon is inset by 2 above and below, and the text starts 4 after it. For {20, 630, 140,
    // 40} the icon is 36 wide at x 20, and the text gets x 60 and width 100. Both parts take the
    // same anchor, or they would drift apart on a screen of another shape.
    const float side = rect.height - 4;
    auto icon = Picture(parent, iconName, {rect.x, rect.y + 2, side, side}, sprite);
    icon->raycastTarget = false;
    Anchored(icon->gameObject(), anchor);
    return HudLabel(parent, name, {rect.x + side + 4, rect.y, rect.width - side - 4, rect.height}, "", anchor);
}

struct Shared {
    Ref<GameObject> player;
    Ref<GameObject> enemy, soldier, timeBomb, explosion;
    Ref<GameObject> pinnedSoldier, tutorialEnemy;  // the soldier kinds of a pinned player's levels and the tutorial
    Ref<GameObject> btnWeapon, moveJoystick, pnBlood;
    Ref<Text> txtTimer, txtEnemies;
    std::vector<Ref<GameObject>> tutorialMessages;
    Ref<GameObject> btnHealth, btnBriefing;
    Ref<GameObject> chargeMarker;
};

// The kit's own weapons, in its weapon order at 0–2 and 8–13; the shop's guns take the positions the loader
// maps gun numbers to. Each kit weapon is one of four makes.
enum class Make { Fists, Knife, Pistol, Flare };

struct KitWeapon {
    int position;
    const char* name;
    Make make;
    bool carried;
    int ammo;  // in reserve
};

constexpr KitWeapon kKitWeapons[] = {
    {0, "Fists", Make::Fists, false, 0},    {1, "Knife", Make::Knife, true, 0},
    {2, "Pistol", Make::Pistol, true, 60},  {8, "Machete", Make::Knife, false, 0},
    {9, "Crossbow", Make::Flare, false, 0}, {10, "FlareGun", Make::Knife, false, 0},
    {11, "Taser", Make::Flare, false, 0},   {12, "Grenade", Make::Knife, false, 0},
    {13, "Crowbar", Make::Flare, false, 0},
};

kit::WeaponDef DefOf(Make make) {
    kit::WeaponDef def;
    def.fireMode = kit::FireMode::Semi;
    if (make == Make::Pistol || make == Make::Flare) {
        def.bulletsPerClip = 12;
        def.damage = 34;
        def.fireRate = 4;
        def.fireSound = "pistol";
        def.reloadSound = "reload";
        def.emptySound = "empty";
        if (make == Make::Flare) {
            def.bulletsPerClip = 1;
            def.damage = 60;
            def.fireRate = 0.5f;
        }
    } else {
        def.melee = true;
        def.damage = make == Make::Fists ? 15 : 50;
        def.range = make == Make::Fists ? 1.5f : 2;
        def.fireRate = 2;
    }
    return def;
}

// Every weapon of the player: the kit's own, then the shop's guns, put away until the loader decides.
std::vector<kit::WeaponSlot> PlayerWeapons() {
    std::vector<kit::WeaponSlot> slots;
    for (const KitWeapon& w : kKitWeapons) {
        kit::WeaponDef def = DefOf(w.make);
        def.displayName = w.name;
        slots.push_back({w.position, w.name, def, w.carried, w.ammo});
    }
    const auto guns = ShopGuns();
    for (std::size_t i = 0; i < guns.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        kit::WeaponDef def = WeaponOf(guns[i]);
        def.displayName = guns[i].name;
        slots.push_back({game::GunLoader::WeaponPosition(number), "Gun" + std::to_string(number), def, false,
                         def.bulletsPerClip * 3});
    }
    return slots;
}

// The gun in the player's hands: each weapon's model under the camera, a long gun held at one length and a
// pistol at a shorter one. The kit's own knives and fists show nothing.
void AttachViewModel(const kit::PlayerRig& rig) {
    auto hands = GameObject::Create("ViewModel", rig.camera);
    auto view = hands->AddComponent<kit::ViewModel>();
    view->weapons = rig.weapons;
    view->player = rig.player;
    view->models.resize(rig.weapons->weapons.size());
    auto hold = [&](int position, const ShopGun& gun, const std::string& name) {
        if (position < 0 || position >= static_cast<int>(view->models.size())) return;
        auto holder = GameObject::Create("Hold" + name, hands);
        // The model's barrel (+x) along the view, turned in a little towards the crosshair.
        holder->transform.SetLocalRotation(Quat::Euler(0, -93, 0));
        auto model = BuildGunModel(gun, name, holder);
        const float length = BoundsOf(*model).size().x;
        const float held = KindOf(gun) == GunKind::Pistol ? 0.2f : 0.48f;
        if (length > 0) ScaleModel(*model, held / length);
        for (const auto& shape : holder->GetComponentsInChildren<Shape>(true)) shape->held = true;
        view->models[static_cast<std::size_t>(position)] = holder;
    };
    // The kit's pistol and flare guns look like the shop's pistols.
    using enum kit::FireMode;
    const ShopGun pistol{"Pistol", 0, 34, 4, 12, 120, Semi, {0.22f, 0.22f, 0.24f, 1}, false};
    const ShopGun flareGun{"FlareGun", 0, 60, 0.5f, 1, 120, Semi, {0.85f, 0.4f, 0.1f, 1}, false};
    for (const KitWeapon& w : kKitWeapons) {
        if (w.make == Make::Pistol) hold(w.position, pistol, "Pistol");
        if (w.make == Make::Flare) hold(w.position, flareGun, "FlareGun");
    }
    const auto guns = ShopGuns();
    for (std::size_t i = 0; i < guns.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        hold(game::GunLoader::WeaponPosition(number), guns[i], "Gun" + std::to_string(number));
    }
}

// The player with every weapon, and the loader that hands out the shop's guns. The strongest carried weapon,
// the last in weapon order, is in hand at the start: the gun the player bought and picked, in every level,
// also where the Weapon button is hidden.
kit::PlayerRig BuildPlayer() {
    kit::PlayerRig rig = kit::CreatePlayer(kPlayerStart, 0, PlayerWeapons());
    rig.weapons->startPosition = kit::kStrongestCarried;
    AttachViewModel(rig);
    auto loader = GameObject::Create("GunLoader")->AddComponent<game::GunLoader>();
    for (std::size_t i = 0; i < ShopGuns().size(); ++i)
        loader->Guns.push_back(rig.weapon(game::GunLoader::WeaponPosition(static_cast<int>(i) + 1))->gameObject());
    return rig;
}

// The fight as the player sees it: marks where the shots land, a mark on the crosshair for a hit on a
// soldier (another for a head), and the screen's edge flushed red when hurt.
void AddHitFeedback(Ref<GameObject> play, const kit::PlayerRig& rig) {
    auto feedback = GameObject::Create("HitFeedback");
    auto marks = feedback->AddComponent<game::HitMarks>();
    marks->weapons = rig.weapons;
    auto hud = feedback->AddComponent<game::CombatHud>();
    hud->weapons = rig.weapons;
    hud->player = rig.player;
    auto mark = [&](const char* name, float side, const char* sprite) {
        auto image = Picture(play, name, {640 - side / 2, 360 - side / 2, side, side}, sprite);
        image->raycastTarget = false;
        return image->gameObject();
    };
    hud->hitMark = mark("imgHitMark", 56, "hitmark");
    hud->headMark = mark("imgHeadMark", 76, "hitmark_head");
    hud->hurtEdge = Picture(play, "imgHurtEdge", kFullScreen, "hurt_edge");
    hud->hurtEdge->color = {1, 1, 1, 0};
    hud->hurtEdge->raycastTarget = false;
    hud->hurtFrom = Picture(play, "imgHurtFrom", {570, 290, 140, 140}, "hurt_from_0");
    hud->hurtFrom->raycastTarget = false;
}

// The level's root and the start point under it, returned together so that the caller can append
// them to two lists at the same index.
struct BuiltLevel {
    Ref<GameObject> root, spawn;
};

// The first level's walk through the controls; its last step is reaching the objective.
void AddTutorial(Ref<GameObject> level, Ref<game::Objective> objective, const Shared& s) {
    // Runs after the interface is built, because it takes the tutorial messages and two HUD
    // buttons from the shared record. The tutorial hangs under the level, so it is inactive
    // whenever that level is.
    auto o = GameObject::Create("Tutorial", level);
    auto tutorial = o->AddComponent<game::Tutorial>();
    tutorial->tutorials = s.tutorialMessages;
    o->AddComponent<game::TutorialControls>()->tutorial = tutorial;
    objective->tutorial = tutorial;
    // The health bar's button is created without an action, and this binding gives it one.
    s.btnHealth->GetComponent<Button>()->onClick.Bind(tutorial, "PlayerHealth");
    s.btnBriefing->GetComponent<Button>()->onClick.Bind(tutorial, "MissionHelp");
}

// Missions with no objective to walk to: BuildLevel places none for them and spawns the prefab
// tagged "Soldier" instead of the plain enemy.
bool IsQuota(Mission m) { return m == Mission::Mission3 || m == Mission::Mission6; }

// The extras are independent of each other, so one row may ask for several. A gunPickup of 0 means
// none; a larger value is the shop gun's number, counted from 1.
void BuildExtras(Ref<GameObject> root, const LevelExtra& extra, const Shared& s) {
    if (extra.gunPickup > 0) {
        auto pickup = Block("GunPickup", root, kGunPickup, {0.8f, 0.3f, 0.4f}, {0.9f, 0.7f, 0.1f, 1}, ShapeKind::Box,
                            false);
        Trigger(pickup, {2, 4, 4});
        auto pick = pickup->AddComponent<game::NewGunPickScript>();
        pick->PlayerTag = "Player";
        pick->GunNumber = extra.gunPickup;
        pickup->AddComponent<game::Ponit>();
    }
    if (extra.healthPickup) {
        auto pickup = Block("HealthPickup", root, kHealthPickup, {0.6f, 0.6f, 0.6f}, {0.9f, 0.1f, 0.1f, 1},
                            ShapeKind::Box, false);
        Trigger(pickup, {2.5f, 3, 2.5f});
        pickup->AddComponent<AudioSource>()->clip = "heal";
        auto health = pickup->AddComponent<game::NewPickupsScript>();
        health->PlayerTag = "Player";
        health->HealthAmount = kHealthAmount;
        health->StayTime = kHealthStay;
    }
    if (extra.follower) {
        // Turned by 180 degrees to face down the z axis, towards the end where the player starts.
        // The body is raised by 0.9, half its height, so that the follower's own position is at
        // its feet.
        auto follower = Marker("Follower", root, kFollower, 180);
        Shaped(follower, "Body", {0, 0.9f, 0}, {0.7f, 1.8f, 0.7f}, ShapeKind::Capsule, {0.2f, 0.5f, 0.8f, 1});
        follower->AddComponent<CharacterController>();
        auto anim = follower->AddComponent<Animation>();
        // The clip names must match those given to PlayerFollower just below, which refers to the
        // clips by string.
        anim->AddClip("Idle", 2);
        anim->AddClip("Walk", 0.8f);
        auto follow = follower->AddComponent<game::PlayerFollower>();
        follow->Idle = "Idle";
        follow->Walk = "Walk";
        follow->targetPlayer = s.player;
    }
    if (extra.gate) {
        // The gate keeps its solid collider, and the sensor that opens it is a separate object
        // beside it. The trigger therefore stays at the opening while the gate slides away.
        auto gate = Block("Gate", root, kGate, {kGateWidth, 3, 0.5f}, {0.45f, 0.45f, 0.5f, 1});
        auto slide = gate->AddComponent<game::MoveCharacter>();
        slide->DistancetoMove = kGateWidth;  // aside by its own width
        slide->speed = kGateSlidePerStep;
        // It opens for a player within kGateReach units of it, on either side.
        auto sensor = Marker("GateSensor", root, kGate);
        // Comes to 14 wide and 8.5 deep: 6 + 2 * 4 and 0.5 + 2 * 4. Around the gate that covers x
        // -22 to -8 and z -24.25 to -15.75.
        Trigger(sensor, {kGateWidth + 2 * kGateReach, 4, 0.5f + 2 * kGateReach});
        auto opener = sensor->AddComponent<game::GateSensor>();
        opener->PlayerTag = "Player";
        opener->gate = slide;
    }
}

// A tall glowing post over a level's goal, seen from the start across the field.
void Beacon(Ref<GameObject> root, Vec3 at, Color color) {
    auto post = Shaped(root, "Beacon", {at.x, 12, at.z}, {0.6f, 24, 0.6f}, ShapeKind::Cylinder, color);
    post->GetComponent<Shape>()->glow = true;
}

// One level: its spawner first, so that the soldiers it creates exist when the mission counts them.
BuiltLevel BuildLevel(const std::string& name, int mode, int index, const LevelRow& row, const Shared& s) {
    auto root = GameObject::Create(name);
    BuiltLevel built{root, Marker("PlayerSpawn", root, kPlayerStart)};

    auto spawnerObj = GameObject::Create("Spawner", root);
    auto spawner = spawnerObj->AddComponent<game::EnemySpawner>();
    spawner->EnemyPrefab = row.mission == Mission::Mission3 ? s.pinnedSoldier
                           : IsQuota(row.mission)           ? s.soldier
                           : mode == 1 && index == 0        ? s.tutorialEnemy
                                                            : s.enemy;
    const LevelLayout layout = LayOutLevel(mode, index + 1, row.enemies);
    for (std::size_t k = 0; k < layout.enemies.size(); ++k)
        spawner->SpawnPositions.push_back(Marker("Spawn" + std::to_string(k + 1), spawnerObj, layout.enemies[k], 180));
    auto counterObj = GameObject::Create("Counter", root);
    auto counter = counterObj->AddComponent<game::EnemyLeft>();
    counter->enterTotalEnimes = row.enemies;
    counter->finalEnemyShowText = s.txtEnemies;
    counter->SetEnabled(false);  // switched on by the spawner once the enemies exist
    spawner->EnemyLeftObject = counterObj;

    auto mission = GameObject::Create("Mission", root)->AddComponent<game::MissionAI>();
    mission->mission = row.mission;
    mission->btnWeapon = s.btnWeapon;
    mission->txtTimer = s.txtTimer;
    mission->moveJoystick = s.moveJoystick;
    mission->timeBomb = s.timeBomb;
    mission->explosion = s.explosion;
    mission->pnBlood = s.pnBlood;

    switch (row.mission) {
        case Mission::Mission1:
        case Mission::Mission2:
        case Mission::Mission4: {
            auto objective = Block("Objective", root, kObjective, {1, 3, 1}, {0.2f, 0.9f, 0.3f, 0.6f},
                                   ShapeKind::Cylinder, false);
            Trigger(objective, {4, 1, 4});
            Beacon(root, kObjective, {0.3f, 1, 0.4f, 0.7f});
            auto reached = objective->AddComponent<game::Objective>();
            if (index == 0 && name == "Mode1Level1") AddTutorial(root, reached, s);
            if (row.mission == Mission::Mission2)
                mission->carSpecialCollider =
                    Block("Car", root, kCar, {2, 1.5f, 4.5f}, {0.7f, 0.1f, 0.1f, 1})->GetComponent<BoxCollider>();
            break;
        }
        case Mission::Mission5: {
            // Picked up by walking over it; the site takes only a carried charge.
            auto charge = Marker("_Time_Bomb", root, kBombPickup);
            Shaped(charge, "Body", {0, 0.2f, 0}, {0.6f, 0.4f, 0.6f}, ShapeKind::Box, {0.2f, 0.2f, 0.2f, 1});
            Trigger(charge, {2, 4, 2});
            auto held = charge->AddComponent<game::BombCharge>();
            held->carriedMarker = s.chargeMarker;
            auto site = Block("_bombPlacingPosition", root, kBombSite, {2, 0.05f, 2}, {0.9f, 0.8f, 0.1f, 1},
                              ShapeKind::Cylinder, false);
            Trigger(site, {1.5f, 40, 1.5f});
            Beacon(root, kBombSite, {1, 0.85f, 0.1f, 0.7f});
            site->AddComponent<game::Objective>()->charge = held;
            auto debris = GameObject::Create("Debris", root);
            debris->transform.SetLocalPosition(kBombSite + Vec3{0, 0, 4});
            for (int k = 0; k < 4; ++k)
                Block("Crate" + std::to_string(k + 1), debris, {static_cast<float>(k) - 1.5f, 0.5f, 0}, {1, 1, 1},
                      {0.55f, 0.4f, 0.2f, 1});
            mission->explosionObjects = debris;
            break;
        }
        case Mission::Mission3:
        case Mission::Mission6: break;
    }
    for (const LevelExtra& extra : LevelExtras())
        if (extra.mode == mode && extra.level == index + 1) BuildExtras(root, extra, s);
    BuildCover(root, layout, mode == 1 ? index / 20 : -1);
    root->SetActive(false);
    return built;
}

std::vector<Ref<GameObject>> BuildEnvironments() {
    std::vector<Ref<GameObject>> envs;
    for (std::size_t e = 0; e < kEnvironments.size(); ++e) {
        envs.push_back(BuildEnvironment(e));
        envs.back()->SetActive(e == 0);
    }
    return envs;
}

// The templates the levels create from: the soldiers of each kind, the bomb and its blast.
void BuildPrefabs(Shared& s, const std::vector<Ref<GameObject>>& envs) {
    auto prefabs = GameObject::Create("Prefabs")->AddComponent<Prefabs>();
    s.enemy = prefabs->Create("Enemy");
    kit::BuildEnemy(*s.enemy);
    s.soldier = prefabs->Create("Soldier");
    kit::BuildEnemy(*s.soldier);
    s.soldier->SetTag("Soldier");
    s.pinnedSoldier = prefabs->Create("PinnedSoldier");
    kit::BuildEnemy(*s.pinnedSoldier, kit::SoldierTuning(kit::SoldierKind::Pinned));
    s.pinnedSoldier->SetTag("Soldier");
    s.tutorialEnemy = prefabs->Create("TutorialEnemy");
    kit::BuildEnemy(*s.tutorialEnemy, kit::SoldierTuning(kit::SoldierKind::Tutorial));
    for (const auto& t : {s.enemy, s.soldier, s.pinnedSoldier, s.tutorialEnemy})
        DressForEnvironments(*t, envs);  // to stand out where they fight
    s.timeBomb = prefabs->Create("TimeBomb");
    s.timeBomb->AddComponent<Shape>()->color = {0.15f, 0.15f, 0.15f, 1};
    s.explosion = prefabs->Create("Explosion");
    s.explosion->transform.SetLocalScale({6, 6, 6});
    auto blast = s.explosion->AddComponent<Shape>();
    blast->kind = ShapeKind::Sphere;
    blast->color = {1, 0.55f, 0.1f, 0.8f};
    BlastSound(*s.explosion);
}

// The screens over the level, in drawing order.
struct Screens {
    Ref<GameObject> canvas, play, levelComplete, gameOver, pause, pleaseWait;
};

Screens BuildScreens(Shared& s, const kit::PlayerRig& rig) {
    Screens screens;
    screens.canvas = GameObject::Create("Canvas");
    screens.canvas->AddComponent<Canvas>();
    const auto& canvas = screens.canvas;
    screens.play = Panel(canvas, "pnGamePlay", true);
    // The crosshair belongs to the HUD: beneath every control and hidden with it under every panel.
    auto crosshair = Picture(screens.play, "imgCrosshair", {620, 340, 40, 40}, "crosshair");
    crosshair->raycastTarget = false;
    rig.camera->GetComponent<kit::CameraController>()->crosshair = crosshair;
    screens.levelComplete = Panel(canvas, "pnLevelComplete", false);
    screens.gameOver = Panel(canvas, "pnGameOver", false);
    screens.pause = Panel(canvas, "pnPause", false);
    // The outcome and pause panels dim the level behind them, and take the presses meant for it; their
    // buttons and titles sit on a card, readable over any sky.
    for (const auto& over : {screens.levelComplete, screens.gameOver, screens.pause})
        over->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    OutcomeSting(*screens.levelComplete, true);
    OutcomeSting(*screens.gameOver, false);
    screens.pleaseWait = Panel(canvas, "pnPleaseWait", true);
    HudLabel(screens.pleaseWait, "txtPleaseWait", {540, 340, 200, 40}, "Please wait...");
    s.pnBlood = Panel(canvas, "pnBlood", false);
    auto blood = s.pnBlood->AddComponent<Image>();
    blood->color = {0.6f, 0, 0, 0.5f};
    blood->raycastTarget = false;  // a hit's flash: the controls beneath stay pressable
    return screens;
}

// The object that runs the level: the game's flow, the levels, the score and the kit's link to the game.
struct Managers {
    Ref<GameObject> object;
    Ref<game::GameManager> manager;
    Ref<game::LevelManager> levels;
    Ref<game::Score> score;
    Ref<AudioSource> coins;
    Ref<game::AutoPause> autoPause;
    Ref<game::LevelStats> stats;
};

Managers BuildManagers() {
    Managers m;
    m.object = GameObject::Create("GameManager");
    m.manager = m.object->AddComponent<game::GameManager>();
    m.levels = m.object->AddComponent<game::LevelManager>();
    m.score = m.object->AddComponent<game::Score>();
    m.object->AddComponent<game::KitBridge>();
    m.stats = m.object->AddComponent<game::LevelStats>();
    m.coins = m.object->AddComponent<AudioSource>();
    m.coins->clip = "coin";
    return m;
}

// The countdown's label and its clock either side of the plain number, and the fuse of a planted bomb
// burning down under them, with the cue to run.
void AddClock(Ref<GameObject> play, Ref<GameObject> countdown, Managers& m) {
    auto clock = m.object->AddComponent<game::LevelClock>();
    HudLabel(countdown, "txtTimeLeft", {400, 606, 160, 50}, "Time left", Anchor::Top)->fontSize = 22;
    clock->clockText = HudLabel(countdown, "txtClock", {720, 606, 120, 50}, "", Anchor::Top);
    clock->fusePanel = Anchored(Element(play, "pnFuse", {440, 490, 400, 60}), Anchor::Top);
    auto back = clock->fusePanel->AddComponent<Image>();
    back->color = {0.55f, 0.05f, 0.02f, 0.8f};
    back->raycastTarget = false;
    clock->fuseText = HudLabel(clock->fusePanel, "txtFuse", {440, 490, 400, 60}, "");
    clock->fuseText->fontSize = 36;
    clock->fuseText->color = {1, 0.85f, 0.3f, 1};
}

// The arrows at the view's edge towards the enemies out of sight, one for each enemy the most crowded level
// holds, and the goal's marker, all over the whole area the camera draws into.
void BuildEdgeMarkers(Ref<GameObject> play) {
    auto area = Anchored(Element(play, "pnEdgeMarkers", kFullScreen), Anchor::Stretch);
    auto markers = area->AddComponent<game::EdgeMarkers>();
    markers->area = area;
    std::size_t most = 0;
    for (auto rows : {Mode1Levels(), Mode2Levels(), Mode3Levels()})
        for (const LevelRow& row : rows) most = std::max(most, static_cast<std::size_t>(row.enemies));
    const float side = markers->size;
    auto marker = [&](const std::string& name, Color color) {
        auto image = Picture(area, name.c_str(), {640 - side / 2, 360 - side / 2, side, side}, "edge_arrow_0");
        image->raycastTarget = false;
        image->color = color;
        image->gameObject()->SetActive(false);
        return image;
    };
    for (std::size_t k = 0; k < most; ++k)
        markers->arrows.push_back(marker("imgEnemyArrow" + std::to_string(k + 1), {1, 0.25f, 0.2f, 0.95f}));
    markers->goalMarker = marker("imgGoalMarker", {1, 0.85f, 0.1f, 1});  // the site's yellow
}

// The corners of the HUD keep to the corners of the screen: counters at the top, the thumbs' controls at the
// bottom (BuildTouchControls).
void BuildHud(Ref<GameObject> play, Managers& m, Shared& s, const kit::PlayerRig& rig) {
    auto pauseButton = IconControl(play, "btnPause", {1200, 640, 64, 64}, m.manager, "btn_pause", "", "icon_pause",
                                   Anchor::TopRight);
    // Escape and leaving the app press it, where a player could.
    m.autoPause = m.object->AddComponent<game::AutoPause>();
    m.autoPause->pauseButton = pauseButton;
    s.txtEnemies = Counter(play, "txtEnemies", "imgEnemies", "icon_enemy", {580, 662, 120, 40}, Anchor::Top);
    m.score->ScoreText = Counter(play, "txtScore", "imgScore", "icon_score", {20, 630, 140, 40}, Anchor::TopLeft);
    m.score->CoinText = Counter(play, "txtCoins", "imgCoins", "coin", {20, 586, 140, 40}, Anchor::TopLeft);
    auto ammo = m.object->AddComponent<game::AmmoDisplay>();
    ammo->weapons = rig.weapons;
    ammo->ammoText = Counter(play, "txtAmmo", "imgAmmo", "icon_ammo", {1080, 590, 180, 40}, Anchor::TopRight);
    // The gun in hand by name, under its rounds.
    ammo->weaponText = HudLabel(play, "txtWeapon", {1060, 556, 200, 32}, "", Anchor::TopRight);
    ammo->weaponText->fontSize = 22;
    // What the player carries: the bomb mission's charge, from its pick-up until it is planted.
    s.chargeMarker = Anchored(Element(play, "imgCharge", {20, 536, 240, 40}), Anchor::TopLeft);
    auto chargeBack = s.chargeMarker->AddComponent<Image>();
    chargeBack->color = {0.9f, 0.8f, 0.1f, 0.9f};  // the site's yellow
    chargeBack->raycastTarget = false;
    auto chargeText = Label(s.chargeMarker, "txtCharge", {20, 536, 240, 40}, "Charge carried");
    chargeText->color = {0.1f, 0.1f, 0.1f, 1};
    chargeText->fontSize = 22;
    s.chargeMarker->SetActive(false);
    auto countdown = Anchored(Element(play, "pnCountdown", {560, 606, 160, 50}), Anchor::Top);
    s.txtTimer = HudLabel(countdown, "txtTimer", {560, 606, 160, 50}, "");
    AddClock(play, countdown, m);
    countdown->SetActive(false);
    auto healthBar = Picture(play, "imgHealth", {20, 680, 300, 24}, "");
    Anchored(healthBar->gameObject(), Anchor::TopLeft);
    healthBar->color = {0.2f, 0.8f, 0.3f, 1};
    rig.player->HealthBar = healthBar;
    s.btnHealth = Anchored(Element(play, "btnHealth", {16, 672, 308, 40}), Anchor::TopLeft);
    s.btnHealth->AddComponent<Image>()->color = {1, 1, 1, 0.01f};
    s.btnHealth->AddComponent<Button>();
    m.score->CoinText->gameObject()->AddComponent<game::showcoins>();
    BuildEdgeMarkers(play);
}

// Two thumbs: the left steers on the pad, the right looks from anywhere the controls leave free and fires
// from the fire button, where it can look too.
void BuildTouchControls(Ref<GameObject> play, Shared& s, const kit::PlayerRig& rig) {
    s.moveJoystick = Anchored(Element(play, "moveJoystick", {60, 60, 220, 220}), Anchor::BottomLeft);
    s.moveJoystick->AddComponent<Image>()->color = {1, 1, 1, 0.06f};
    auto ring = Element(s.moveJoystick, "ring", {80, 80, 180, 180})->AddComponent<Image>();
    ring->sprite = "pad_ring";
    ring->raycastTarget = false;
    auto knob = Element(s.moveJoystick, "knob", {130, 130, 80, 80})->AddComponent<Image>();
    knob->sprite = "pad_knob";
    knob->raycastTarget = false;
    auto pad = s.moveJoystick->AddComponent<game::MovePad>();
    pad->input = rig.input;
    pad->ring = ring->gameObject()->GetComponent<RectTransform>();
    pad->knob = knob->gameObject()->GetComponent<RectTransform>();
    auto lookPad = Anchored(Element(play, "pnLook", {640, 200, 640, 400}), Anchor::Right);
    lookPad->AddComponent<Image>()->color = {1, 1, 1, 0};
    auto look = lookPad->AddComponent<game::LookPad>();
    look->input = rig.input;
    look->takesStrayFingers = true;
    auto fire = IconControl(play, "btnFire", {1080, 80, 140, 140}, rig.input, "PressFire", "Fire", "icon_fire",
                            Anchor::BottomRight);
    auto fireLook = fire->AddComponent<game::LookPad>();
    fireLook->input = rig.input;
    fireLook->holdsFire = true;
    IconControl(play, "btnJump", {940, 60, 100, 100}, rig.input, "PressJump", "Jump", "icon_jump", Anchor::BottomRight);
    auto reload = IconControl(play, "btnReload", {1120, 260, 90, 90}, rig.input, "PressReload", "Reload", "icon_reload",
                              Anchor::BottomRight);
    // What the controls show of their state: fire darkens while held, reload fills its ring as it goes.
    auto feedback = fire->AddComponent<game::ControlFeedback>();
    feedback->input = rig.input;
    feedback->weapons = rig.weapons;
    feedback->fireFace = fire->GetComponent<Image>();
    auto progress = Picture(reload, "imgReloadRing", {1120, 260, 90, 90}, "pad_ring");
    progress->raycastTarget = false;
    progress->fillMethod = FillMethod::Radial360;
    progress->color = {1.0f, 0.75f, 0.2f, 1};
    progress->gameObject()->SetActive(false);
    feedback->reloadRing = progress;
    s.btnWeapon = IconControl(play, "btnWeapon", {980, 260, 110, 90}, rig.input, "NextWeapon", "Weapon", "icon_weapon",
                              Anchor::BottomRight);
    auto autoFire = Anchored(Element(play, "tglAutoFire", {1120, 370, 90, 60}), Anchor::BottomRight);
    autoFire->AddComponent<Image>()->sprite = "autofire";
    HudLabel(autoFire, "txtAutoFire", {1120, 430, 90, 30}, "Auto");
    autoFire->AddComponent<game::AutoFire>()->toogle = autoFire->AddComponent<Toggle>();
}

// The briefing, over everything else until it is closed, the button that opens it again, and the first
// level's tutorial messages.
void BuildBriefingAndTutorial(const Screens& screens, const Managers& m, Shared& s) {
    auto briefingPanel = Panel(screens.canvas, "pnBriefing", true);
    briefingPanel->AddComponent<Image>()->color = {0, 0, 0, 0.8f};
    auto briefing = m.object->AddComponent<game::MissionUI>();
    briefing->panelMission = briefingPanel;
    briefing->txtMission = HudLabel(briefingPanel, "txtMission", {240, 260, 800, 300}, "");
    Control(briefingPanel, "btnCloseBriefing", {540, 120, 200, 80}, briefing, "btnCloseBriefing", "Go");
    // Both wordings are in the scene; the device in hand picks one as the scene starts.
    auto words = m.object->AddComponent<game::ControlWords>();
    words->briefing = briefing;
    words->missionsTouch = Briefings(Mode1Levels(), 1, ControlsInHand::Touch);
    words->missionsKeys = Briefings(Mode1Levels(), 1, ControlsInHand::Keys);
    words->missionsm2Touch = Briefings(Mode2Levels(), 2, ControlsInHand::Touch);
    words->missionsm2Keys = Briefings(Mode2Levels(), 2, ControlsInHand::Keys);
    words->missionsm3Touch = Briefings(Mode3Levels(), 3, ControlsInHand::Touch);
    words->missionsm3Keys = Briefings(Mode3Levels(), 3, ControlsInHand::Keys);
    briefing->missions = words->missionsKeys;
    briefing->missionsm2 = words->missionsm2Keys;
    briefing->missionsm3 = words->missionsm3Keys;
    words->textsTouch = TutorialMessages(ControlsInHand::Touch);
    words->textsKeys = TutorialMessages(ControlsInHand::Keys);
    s.btnBriefing = IconControl(screens.play, "btnBriefing", {1100, 640, 80, 64}, briefing, "btnOpenBriefing", "Orders",
                                "icon_orders", Anchor::TopRight);
    auto tutorialPanel = Anchored(Element(screens.play, "pnTutorial", {240, 560, 800, 80}), Anchor::Top);
    int step = 0;
    for (const std::string& message : words->textsKeys) {
        auto text = HudLabel(tutorialPanel, ("txtTutorial" + std::to_string(++step)).c_str(), {240, 560, 800, 80},
                             message);
        text->gameObject()->SetActive(false);
        s.tutorialMessages.push_back(text->gameObject());
        words->texts.push_back(text);
    }
}

// The music of a level's start, once the briefing is first closed.
void BuildEntrySounds() {
    auto entry = GameObject::Create("EntrySounds")->AddComponent<game::entrysound>();
    Ref<GameObject>* sounds[] = {&entry->soundone, &entry->soundtwo, &entry->soundthree, &entry->soundfour,
                                 &entry->soundfive};
    for (int k = 0; k < 5; ++k) {
        auto clip = GameObject::Create("Entry" + std::to_string(k + 1), entry->gameObject());
        clip->AddComponent<AudioSource>()->clip = "entry" + std::to_string(k + 1);
        *sounds[k] = clip;
    }
}

// What the level's record says on a result panel: kills and head shots over accuracy and time, in `area`.
void AddStats(Ref<GameObject> panel, Rect area, const Managers& m) {
    const float w = area.width / 2, h = area.height / 2;
    auto stat = [&](const char* name, float col, float row, std::vector<Ref<Text>>& into) {
        auto text = HudLabel(panel, name, {area.x + col * w, area.y + row * h, w, h}, "");
        text->fontSize = 22;
        into.push_back(text);
    };
    stat("txtKills", 0, 1, m.stats->killTexts);
    stat("txtHeadShots", 1, 1, m.stats->headShotTexts);
    stat("txtAccuracy", 0, 0, m.stats->accuracyTexts);
    stat("txtTime", 1, 0, m.stats->timeTexts);
}

// The level won (what it paid, then the ways on), the level lost and the pause.
void BuildOutcomePanels(const Screens& screens, const Managers& m) {
    const auto& manager = m.manager;
    const auto& won = screens.levelComplete;
    Picture(won, "imgCard", {360, 180, 560, 480}, "panel");
    Title(won, "txtComplete", {440, 580, 400, 70}, "Mission complete");
    AddStats(won, {380, 494, 520, 80}, m);
    m.score->LevelScoreText = Counter(won, "txtEarnedScore", "imgScore", "icon_score", {450, 440, 160, 50},
                                      Anchor::Centre);
    m.score->LevelCoinText = Counter(won, "txtEarnedCoins", "imgCoins", "coin", {670, 440, 160, 50}, Anchor::Centre);
    manager->nextButton = Control(won, "btnNext", {400, 320, 230, 80}, manager, "btn_Next", "Next");
    Control(won, "btnReplay", {400, 220, 230, 80}, manager, "btn_Replay", "Replay");
    Control(won, "btnMainMenu", {650, 220, 230, 80}, manager, "btn_MainMenu", "Main menu");
    // Sharing sits where the player has something to boast about: the level just won.
    auto shareButton = ButtonAt(won, "btnShare", {650, 320, 230, 80}, nullptr, "");
    Outlined(Captioned(shareButton, "Share"));
    shareButton->gameObject()->AddComponent<game::share>()->shareButton = shareButton;
    Picture(screens.gameOver, "imgCard", {380, 160, 520, 500}, "panel");
    Title(screens.gameOver, "txtFailed", {440, 580, 400, 70}, "Mission failed");
    m.stats->reasonText = HudLabel(screens.gameOver, "txtReason", {400, 530, 480, 44}, "");
    m.stats->reasonText->color = {1, 0.55f, 0.4f, 1};
    AddStats(screens.gameOver, {400, 430, 480, 80}, m);
    Control(screens.gameOver, "btnReplay", {520, 330, 240, 80}, manager, "btn_Replay", "Replay");
    Control(screens.gameOver, "btnMainMenu", {520, 230, 240, 80}, manager, "btn_MainMenu", "Main menu");
    Picture(screens.pause, "imgCard", {400, 180, 480, 400}, "panel");
    Title(screens.pause, "txtPaused", {440, 470, 400, 70}, "Paused");
    m.autoPause->resumeButton = Control(screens.pause, "btnResume", {520, 330, 240, 80}, manager, "btn_resume",
                                        "Resume");
    Control(screens.pause, "btnMainMenu", {520, 230, 240, 80}, manager, "btn_MainMenu", "Main menu");
}

// What the managers hold: the screens, the score's rates and keys, the player and each mode's environment.
void Wire(const Screens& screens, const Managers& m, const kit::PlayerRig& rig,
          const std::vector<Ref<GameObject>>& envs) {
    m.manager->pnLevelComplete = screens.levelComplete;
    m.manager->pnGamePlay = screens.play;
    m.manager->pnGameOver = screens.gameOver;
    m.manager->pnPause = screens.pause;
    m.manager->pnPleaseWait = screens.pleaseWait;
    m.manager->levelManager = m.levels;

    m.score->ScoreOnHit = 10;
    m.score->CoinsOnHit = 5;
    m.score->ScoreOnHeadshot = 25;
    m.score->CoinsOnHeadshot = 12;
    m.score->CoinsKey = "Coins";
    m.score->ScoresKey = "Scores";
    m.score->CoinsSound = m.coins;

    m.stats->weapons = rig.weapons;
    m.levels->Player = rig.root;
    m.levels->respawnPlayer = true;
    m.levels->mode1 = envs[0];
    m.levels->mode2 = envs[1];
    m.levels->mode3 = envs[2];
    m.levels->mode4 = envs[3];
    m.levels->mode5 = envs[4];
}

// Every level of the three modes, each with its player spawn, in the level manager's lists.
void BuildLevels(game::LevelManager& levels, const Shared& s) {
    struct ModeContent {
        int mode;
        const char* prefix;
        std::span<const LevelRow> rows;
        std::vector<Ref<GameObject>>& objects;
        std::vector<Ref<GameObject>>& spawns;
    };
    ModeContent modes[] = {{1, "Mode1Level", Mode1Levels(), levels.Levels, levels.playerSpawns},
                           {2, "Mode2Level", Mode2Levels(), levels.Levelsm2, levels.playerSpawnsm2},
                           {3, "Mode3Level", Mode3Levels(), levels.Levelsm3, levels.playerSpawnsm3}};
    for (ModeContent& m : modes) {
        for (std::size_t i = 0; i < m.rows.size(); ++i) {
            BuiltLevel level = BuildLevel(m.prefix + std::to_string(i + 1), m.mode, static_cast<int>(i), m.rows[i], s);
            m.objects.push_back(level.root);
            m.spawns.push_back(level.spawn);
        }
    }
}

// The order of the builders is the scene's order: every object is created where it always was.
void BuildGamePlay() {
    const std::vector<Ref<GameObject>> envs = BuildEnvironments();
    const kit::PlayerRig rig = BuildPlayer();
    Shared s;
    s.player = rig.root;
    BuildPrefabs(s, envs);
    const Screens screens = BuildScreens(s, rig);
    Managers m = BuildManagers();
    BuildHud(screens.play, m, s, rig);
    BuildTouchControls(screens.play, s, rig);
    AddHitFeedback(screens.play, rig);
    BuildBriefingAndTutorial(screens, m, s);
    BuildEntrySounds();
    BuildOutcomePanels(screens, m);
    Wire(screens, m, rig, envs);
    BuildLevels(*m.levels, s);
}

}  // namespace

// Hands over the function without calling it: the objects come into being when the catalog's entry
// is run.
void AddGamePlayScene(SceneCatalog& catalog) { catalog.Add("GamePlay", BuildGamePlay); }

}  // namespace drev::scenes
