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
#include "game/gameplay/Enemies.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/HitMarks.h"
#include "game/gameplay/KitBridge.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/MissionAI.h"
#include "game/gameplay/MissionUI.h"
#include "game/gameplay/Objective.h"
#include "game/gameplay/Score.h"
#include "game/gameplay/TouchControls.h"
#include "game/gameplay/Tutorial.h"
#include "game/gameplay/TutorialControls.h"
#include "game/loadout/GunLoader.h"
#include "game/loadout/InLevel.h"
#include "game/menus/EntrySound.h"
#include "game/menus/ShowCoins.h"
#include "kit/CameraController.h"
#include "kit/Rigs.h"
#include "kit/ViewModel.h"
#include "scenes/Briefings.h"
#include "scenes/Environments.h"
#include "scenes/GamePlayLevels.h"
#include "scenes/GunModels.h"
#include "scenes/Layout.h"
#include "scenes/LoadoutGuns.h"
#include "scenes/SceneSounds.h"
#include "scenes/SoldierDress.h"

namespace drev::scenes {

namespace {

using game::Mission;

// Where the rest stands in every level (the player's start and the objective: GamePlayLevels.h).
constexpr Vec3 kBombPickup{3, 0, -35};
constexpr Vec3 kBombSite{12, 0, 22};
constexpr Vec3 kCar{-8, 0.75f, -32};
// The extras some levels hold, a few steps from where the player starts.
constexpr Vec3 kGunPickup{4, 0.6f, -34};
constexpr Vec3 kHealthPickup{-4, 0.6f, -34};
constexpr Vec3 kFollower{8, 0, -30};
constexpr Vec3 kGate{-15, 1.5f, -20};
constexpr float kGateWidth = 6;
constexpr float kGateReach = 4;
constexpr float kGateSlidePerStep = 0.125f;  // open in just under a second, in steps a float adds exactly
constexpr float kHealthAmount = 25;
constexpr float kHealthStay = 90;

Ref<GameObject> Block(const std::string& name, Ref<GameObject> parent, Vec3 at, Vec3 size, Color color,
                      ShapeKind kind = ShapeKind::Box, bool solid = true) {
    auto o = Shaped(parent, name, at, size, kind, color);
    if (solid) o->AddComponent<BoxCollider>();
    return o;
}

Ref<GameObject> Marker(const std::string& name, Ref<GameObject> parent, Vec3 at, float yawDeg = 0) {
    auto o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(at);
    o->transform.SetLocalRotation(Quat::Euler(0, yawDeg, 0));
    return o;
}

Ref<BoxCollider> Trigger(Ref<GameObject> o, Vec3 size) {
    auto c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = true;
    return c;
}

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
    auto button = ButtonAt(parent, name, rect, target, operation);
    const float side = std::min(rect.width, rect.height) * (*caption ? 0.5f : 0.7f);
    const float top = *caption ? rect.y + rect.height * 0.92f : rect.y + (rect.height + side) / 2;
    Picture(button->gameObject(), "imgIcon", {rect.x + (rect.width - side) / 2, top - side, side, side}, icon)
        ->raycastTarget = false;
    if (*caption) {
        auto text = Outlined(Label(button->gameObject(), "txtCaption",
                                   {rect.x, rect.y + rect.height * 0.06f, rect.width, rect.height * 0.36f}, caption));
        text->fontSize = rect.width < 100 ? 17 : 20;
    }
    return Anchored(button->gameObject(), anchor);
}

// A screen over the level, filling the whole layout area.
Ref<GameObject> Panel(Ref<GameObject> parent, const char* name, bool shown) {
    auto o = Anchored(Element(parent, name, kFullScreen), Anchor::Stretch);
    if (!shown) o->SetActive(false);
    return o;
}

// A read-out with its icon on the left: the icon says what the figure counts.
Ref<Text> Counter(Ref<GameObject> parent, const char* name, const char* iconName, const char* sprite, Rect rect,
                  Anchor anchor) {
    const float side = rect.height - 4;
    auto icon = Picture(parent, iconName, {rect.x, rect.y + 2, side, side}, sprite);
    icon->raycastTarget = false;
    Anchored(icon->gameObject(), anchor);
    return HudLabel(parent, name, {rect.x + side + 4, rect.y, rect.width - side - 4, rect.height}, "", anchor);
}

struct Shared {
    Ref<GameObject> player;
    Ref<GameObject> enemy, soldier, timeBomb, explosion;
    Ref<GameObject> btnWeapon, moveJoystick, pnBlood;
    Ref<Text> txtTimer, txtEnemies;
    std::vector<Ref<GameObject>> tutorialMessages;
    Ref<GameObject> btnHealth, btnBriefing;
    Ref<GameObject> chargeMarker;
};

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
        view->models[static_cast<std::size_t>(position)] = holder;
    };
    // The kit's pistol and flare guns look like the shop's pistols.
    using enum kit::FireMode;
    hold(2, {"Pistol", 0, 34, 4, 12, 120, Semi, {0.22f, 0.22f, 0.24f, 1}, false}, "Pistol");
    for (int position : {9, 11, 13})
        hold(position, {"FlareGun", 0, 60, 0.5f, 1, 120, Semi, {0.85f, 0.4f, 0.1f, 1}, false}, "FlareGun");
    const auto guns = ShopGuns();
    for (std::size_t i = 0; i < guns.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        hold(game::GunLoader::WeaponPosition(number), guns[i], "Gun" + std::to_string(number));
    }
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
}

struct BuiltLevel {
    Ref<GameObject> root, spawn;
};

// The first level's walk through the controls; its last step is reaching the objective.
void AddTutorial(Ref<GameObject> level, Ref<game::Objective> objective, const Shared& s) {
    auto o = GameObject::Create("Tutorial", level);
    auto tutorial = o->AddComponent<game::Tutorial>();
    tutorial->tutorials = s.tutorialMessages;
    o->AddComponent<game::TutorialControls>()->tutorial = tutorial;
    objective->tutorial = tutorial;
    s.btnHealth->GetComponent<Button>()->onClick.Bind(tutorial, "PlayerHealth");
    s.btnBriefing->GetComponent<Button>()->onClick.Bind(tutorial, "MissionHelp");
}

bool IsQuota(Mission m) { return m == Mission::Mission3 || m == Mission::Mission6; }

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
        auto follower = Marker("Follower", root, kFollower, 180);
        Shaped(follower, "Body", {0, 0.9f, 0}, {0.7f, 1.8f, 0.7f}, ShapeKind::Capsule, {0.2f, 0.5f, 0.8f, 1});
        follower->AddComponent<CharacterController>();
        auto anim = follower->AddComponent<Animation>();
        anim->AddClip("Idle", 2);
        anim->AddClip("Walk", 0.8f);
        auto follow = follower->AddComponent<game::PlayerFollower>();
        follow->Idle = "Idle";
        follow->Walk = "Walk";
        follow->targetPlayer = s.player;
    }
    if (extra.gate) {
        auto gate = Block("Gate", root, kGate, {kGateWidth, 3, 0.5f}, {0.45f, 0.45f, 0.5f, 1});
        auto slide = gate->AddComponent<game::MoveCharacter>();
        slide->DistancetoMove = kGateWidth;  // aside by its own width
        slide->speed = kGateSlidePerStep;
        // It opens for a player within kGateReach units of it, on either side.
        auto sensor = Marker("GateSensor", root, kGate);
        Trigger(sensor, {kGateWidth + 2 * kGateReach, 4, 0.5f + 2 * kGateReach});
        auto opener = sensor->AddComponent<game::GateSensor>();
        opener->PlayerTag = "Player";
        opener->gate = slide;
    }
}

// One level: its spawner first, so that the soldiers it creates exist when the mission counts them.
BuiltLevel BuildLevel(const std::string& name, int mode, int index, const LevelRow& row, const Shared& s) {
    auto root = GameObject::Create(name);
    BuiltLevel built{root, Marker("PlayerSpawn", root, kPlayerStart)};

    auto spawnerObj = GameObject::Create("Spawner", root);
    auto spawner = spawnerObj->AddComponent<game::EnemySpawner>();
    spawner->EnemyPrefab = IsQuota(row.mission) ? s.soldier : s.enemy;
    for (int k = 0; k < row.enemies; ++k) {
        float x = -20.0f + 40.0f * (static_cast<float>(k) + 0.5f) / static_cast<float>(row.enemies);
        float z = 12.0f + static_cast<float>((k * 7 + index * 3) % 16);
        spawner->SpawnPositions.push_back(Marker("Spawn" + std::to_string(k + 1), spawnerObj, {x, 0, z}, 180));
    }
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
    root->SetActive(false);
    return built;
}

void BuildGamePlay() {
    std::vector<Ref<GameObject>> envs;
    for (std::size_t e = 0; e < kEnvironments.size(); ++e) {
        envs.push_back(BuildEnvironment(e));
        envs.back()->SetActive(e == 0);
    }

    // The player with every weapon in the kit's weapon order: the kit's own at 0–2 and 8–13, the shop's guns
    // at the positions the loader maps gun numbers to. Shop guns start put away; the loader decides.
    kit::WeaponDef pistol;
    pistol.fireMode = kit::FireMode::Semi;
    pistol.bulletsPerClip = 12;
    pistol.damage = 34;
    pistol.fireRate = 4;
    pistol.fireSound = "pistol";
    pistol.reloadSound = "reload";
    pistol.emptySound = "empty";
    kit::WeaponDef knife;
    knife.melee = true;
    knife.fireMode = kit::FireMode::Semi;
    knife.damage = 50;
    knife.range = 2;
    knife.fireRate = 2;
    kit::WeaponDef fists = knife;
    fists.damage = 15;
    fists.range = 1.5f;
    kit::WeaponDef flare = pistol;
    flare.bulletsPerClip = 1;
    flare.damage = 60;
    flare.fireRate = 0.5f;
    std::vector<kit::WeaponSlot> slots = {
        {0, "Fists", fists, false, 0}, {1, "Knife", knife, true, 0}, {2, "Pistol", pistol, true, 60}};
    const char* const kitOwn[6] = {"Machete", "Crossbow", "FlareGun", "Taser", "Grenade", "Crowbar"};
    for (int k = 0; k < 6; ++k) slots.push_back({8 + k, kitOwn[k], k % 2 ? flare : knife, false, 0});
    const auto guns = ShopGuns();
    for (std::size_t i = 0; i < guns.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const kit::WeaponDef def = WeaponOf(guns[i]);
        slots.push_back({game::GunLoader::WeaponPosition(number), "Gun" + std::to_string(number), def, false,
                         def.bulletsPerClip * 3});
    }
    kit::PlayerRig rig = kit::CreatePlayer(kPlayerStart, 0, slots);
    rig.weapons->startPosition = 2;
    AttachViewModel(rig);
    auto loader = GameObject::Create("GunLoader")->AddComponent<game::GunLoader>();
    for (std::size_t i = 0; i < guns.size(); ++i)
        loader->Guns.push_back(rig.weapon(game::GunLoader::WeaponPosition(static_cast<int>(i) + 1))->gameObject());

    Shared s;
    s.player = rig.root;
    auto prefabs = GameObject::Create("Prefabs")->AddComponent<Prefabs>();
    s.enemy = prefabs->Create("Enemy");
    kit::BuildEnemy(*s.enemy);
    s.soldier = prefabs->Create("Soldier");
    kit::BuildEnemy(*s.soldier);
    s.soldier->SetTag("Soldier");
    for (const auto& t : {s.enemy, s.soldier}) DressForEnvironments(*t, envs);  // to stand out where they fight
    s.timeBomb = prefabs->Create("TimeBomb");
    s.timeBomb->AddComponent<Shape>()->color = {0.15f, 0.15f, 0.15f, 1};
    s.explosion = prefabs->Create("Explosion");
    s.explosion->transform.SetLocalScale({6, 6, 6});
    auto blast = s.explosion->AddComponent<Shape>();
    blast->kind = ShapeKind::Sphere;
    blast->color = {1, 0.55f, 0.1f, 0.8f};
    BlastSound(*s.explosion);

    // The interface.
    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto play = Panel(canvas, "pnGamePlay", true);
    // The crosshair belongs to the HUD: beneath every control and hidden with it under every panel.
    auto crosshair = Picture(play, "imgCrosshair", {620, 340, 40, 40}, "crosshair");
    crosshair->raycastTarget = false;
    rig.camera->GetComponent<kit::CameraController>()->crosshair = crosshair;
    auto levelComplete = Panel(canvas, "pnLevelComplete", false);
    auto gameOver = Panel(canvas, "pnGameOver", false);
    auto pause = Panel(canvas, "pnPause", false);
    // The outcome and pause panels dim the level behind them, and take the presses meant for it; their
    // buttons and titles sit on a card, readable over any sky.
    for (const auto& over : {levelComplete, gameOver, pause}) over->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    OutcomeSting(*levelComplete, true);
    OutcomeSting(*gameOver, false);
    auto pleaseWait = Panel(canvas, "pnPleaseWait", true);
    HudLabel(pleaseWait, "txtPleaseWait", {540, 340, 200, 40}, "Please wait...");
    s.pnBlood = Panel(canvas, "pnBlood", false);
    auto blood = s.pnBlood->AddComponent<Image>();
    blood->color = {0.6f, 0, 0, 0.5f};
    blood->raycastTarget = false;  // a hit's flash: the controls beneath stay pressable

    auto managerObj = GameObject::Create("GameManager");
    auto manager = managerObj->AddComponent<game::GameManager>();
    auto levels = managerObj->AddComponent<game::LevelManager>();
    auto score = managerObj->AddComponent<game::Score>();
    managerObj->AddComponent<game::KitBridge>();
    auto coins = managerObj->AddComponent<AudioSource>();
    coins->clip = "coin";

    // The corners of the HUD keep to the corners of the screen: counters at the top, the thumbs' controls
    // at the bottom.
    auto pauseButton = IconControl(play, "btnPause", {1200, 640, 64, 64}, manager, "btn_pause", "", "icon_pause",
                                   Anchor::TopRight);
    // Escape and leaving the app press it, where a player could.
    auto autoPause = managerObj->AddComponent<game::AutoPause>();
    autoPause->pauseButton = pauseButton;
    s.txtEnemies = Counter(play, "txtEnemies", "imgEnemies", "icon_enemy", {580, 662, 120, 40}, Anchor::Top);
    score->ScoreText = Counter(play, "txtScore", "imgScore", "icon_score", {20, 630, 140, 40}, Anchor::TopLeft);
    score->CoinText = Counter(play, "txtCoins", "imgCoins", "coin", {20, 586, 140, 40}, Anchor::TopLeft);
    auto ammo = managerObj->AddComponent<game::AmmoDisplay>();
    ammo->weapons = rig.weapons;
    ammo->ammoText = Counter(play, "txtAmmo", "imgAmmo", "icon_ammo", {1080, 590, 180, 40}, Anchor::TopRight);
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
    countdown->SetActive(false);
    auto healthBar = Picture(play, "imgHealth", {20, 680, 300, 24}, "");
    Anchored(healthBar->gameObject(), Anchor::TopLeft);
    healthBar->color = {0.2f, 0.8f, 0.3f, 1};
    rig.player->HealthBar = healthBar;
    s.btnHealth = Anchored(Element(play, "btnHealth", {16, 672, 308, 40}), Anchor::TopLeft);
    s.btnHealth->AddComponent<Image>()->color = {1, 1, 1, 0.01f};
    s.btnHealth->AddComponent<Button>();
    score->CoinText->gameObject()->AddComponent<game::showcoins>();
    // Two thumbs: the left steers on the pad, the right looks from anywhere the controls leave free and fires
    // from the fire button, where it can look too.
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
    IconControl(play, "btnReload", {1120, 260, 90, 90}, rig.input, "PressReload", "Reload", "icon_reload",
                Anchor::BottomRight);
    s.btnWeapon = IconControl(play, "btnWeapon", {980, 260, 110, 90}, rig.input, "NextWeapon", "Weapon", "icon_weapon",
                              Anchor::BottomRight);
    auto autoFire = Anchored(Element(play, "tglAutoFire", {1120, 370, 90, 60}), Anchor::BottomRight);
    autoFire->AddComponent<Image>()->sprite = "autofire";
    HudLabel(autoFire, "txtAutoFire", {1120, 430, 90, 30}, "Auto");
    autoFire->AddComponent<game::AutoFire>()->toogle = autoFire->AddComponent<Toggle>();
    AddHitFeedback(play, rig);

    // The briefing, over everything else until it is closed.
    auto briefingPanel = Panel(canvas, "pnBriefing", true);
    briefingPanel->AddComponent<Image>()->color = {0, 0, 0, 0.8f};
    auto briefing = managerObj->AddComponent<game::MissionUI>();
    briefing->panelMission = briefingPanel;
    briefing->txtMission = HudLabel(briefingPanel, "txtMission", {240, 260, 800, 300}, "");
    Control(briefingPanel, "btnCloseBriefing", {540, 120, 200, 80}, briefing, "btnCloseBriefing", "Go");
    briefing->missions = Briefings(Mode1Levels(), 1);
    briefing->missionsm2 = Briefings(Mode2Levels(), 2);
    briefing->missionsm3 = Briefings(Mode3Levels(), 3);
    s.btnBriefing = IconControl(play, "btnBriefing", {1100, 640, 80, 64}, briefing, "btnOpenBriefing", "Orders",
                                "icon_orders", Anchor::TopRight);
    auto tutorialPanel = Anchored(Element(play, "pnTutorial", {240, 560, 800, 80}), Anchor::Top);
    int step = 0;
    for (const std::string& message : TutorialMessages()) {
        auto text = HudLabel(tutorialPanel, ("txtTutorial" + std::to_string(++step)).c_str(), {240, 560, 800, 80},
                             message);
        text->gameObject()->SetActive(false);
        s.tutorialMessages.push_back(text->gameObject());
    }

    // The music of a level's start, once the briefing is first closed.
    auto entry = GameObject::Create("EntrySounds")->AddComponent<game::entrysound>();
    Ref<GameObject>* sounds[] = {&entry->soundone, &entry->soundtwo, &entry->soundthree, &entry->soundfour,
                                 &entry->soundfive};
    for (int k = 0; k < 5; ++k) {
        auto clip = GameObject::Create("Entry" + std::to_string(k + 1), entry->gameObject());
        clip->AddComponent<AudioSource>()->clip = "entry" + std::to_string(k + 1);
        *sounds[k] = clip;
    }

    // The level won: what it paid, then the ways on.
    Picture(levelComplete, "imgCard", {360, 180, 560, 440}, "panel");
    Title(levelComplete, "txtComplete", {440, 530, 400, 70}, "Mission complete");
    score->LevelScoreText = Counter(levelComplete, "txtEarnedScore", "imgScore", "icon_score", {450, 440, 160, 50},
                                    Anchor::Centre);
    score->LevelCoinText = Counter(levelComplete, "txtEarnedCoins", "imgCoins", "coin", {670, 440, 160, 50},
                                   Anchor::Centre);
    auto next = Control(levelComplete, "btnNext", {400, 320, 230, 80}, manager, "btn_Next", "Next");
    Control(levelComplete, "btnReplay", {400, 220, 230, 80}, manager, "btn_Replay", "Replay");
    Control(levelComplete, "btnMainMenu", {650, 220, 230, 80}, manager, "btn_MainMenu", "Main menu");
    // Sharing sits where the player has something to boast about: the level just won.
    auto shareButton = ButtonAt(levelComplete, "btnShare", {650, 320, 230, 80}, nullptr, "");
    Outlined(Captioned(shareButton, "Share"));
    shareButton->gameObject()->AddComponent<game::share>()->shareButton = shareButton;
    Picture(gameOver, "imgCard", {400, 180, 480, 400}, "panel");
    Title(gameOver, "txtFailed", {440, 470, 400, 70}, "Mission failed");
    Control(gameOver, "btnReplay", {520, 330, 240, 80}, manager, "btn_Replay", "Replay");
    Control(gameOver, "btnMainMenu", {520, 230, 240, 80}, manager, "btn_MainMenu", "Main menu");
    Picture(pause, "imgCard", {400, 180, 480, 400}, "panel");
    Title(pause, "txtPaused", {440, 470, 400, 70}, "Paused");
    autoPause->resumeButton = Control(pause, "btnResume", {520, 330, 240, 80}, manager, "btn_resume", "Resume");
    Control(pause, "btnMainMenu", {520, 230, 240, 80}, manager, "btn_MainMenu", "Main menu");

    manager->pnLevelComplete = levelComplete;
    manager->pnGamePlay = play;
    manager->pnGameOver = gameOver;
    manager->pnPause = pause;
    manager->nextButton = next;
    manager->pnPleaseWait = pleaseWait;
    manager->levelManager = levels;

    score->ScoreOnHit = 10;
    score->CoinsOnHit = 5;
    score->ScoreOnHeadshot = 25;
    score->CoinsOnHeadshot = 12;
    score->CoinsKey = "Coins";
    score->ScoresKey = "Scores";
    score->CoinsSound = coins;

    levels->Player = rig.root;
    levels->respawnPlayer = true;
    levels->mode1 = envs[0];
    levels->mode2 = envs[1];
    levels->mode3 = envs[2];
    levels->mode4 = envs[3];
    levels->mode5 = envs[4];
    struct ModeContent {
        int mode;
        const char* prefix;
        std::span<const LevelRow> rows;
        std::vector<Ref<GameObject>>& objects;
        std::vector<Ref<GameObject>>& spawns;
    };
    ModeContent modes[] = {{1, "Mode1Level", Mode1Levels(), levels->Levels, levels->playerSpawns},
                           {2, "Mode2Level", Mode2Levels(), levels->Levelsm2, levels->playerSpawnsm2},
                           {3, "Mode3Level", Mode3Levels(), levels->Levelsm3, levels->playerSpawnsm3}};
    for (ModeContent& m : modes) {
        for (std::size_t i = 0; i < m.rows.size(); ++i) {
            BuiltLevel level = BuildLevel(m.prefix + std::to_string(i + 1), m.mode, static_cast<int>(i), m.rows[i], s);
            m.objects.push_back(level.root);
            m.spawns.push_back(level.spawn);
        }
    }
}

}  // namespace

void AddGamePlayScene(SceneCatalog& catalog) { catalog.Add("GamePlay", BuildGamePlay); }

}  // namespace drev::scenes
