/*
 * Builds the kit's player, enemies and water zones as complete object trees. The Create functions
 * hold a World::BuildScope while they add components and link them to each other, so nothing wakes
 * half wired; BuildEnemy opens none itself, and CreateEnemy calls it inside its own. An enemy is
 * built in two layers: parts with colliders, placed by their measures in EnemyBody, then visible
 * shapes on pivots below those parts. The pivots and shapes are handed to SoldierPose, which later
 * moves and colours them.
 */
#include "kit/Rigs.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"

namespace drev::kit {

Ref<Weapon> PlayerRig::weapon(int position) const {
    // A rig that was never filled has no manager and gives null.
    return weapons ? Ref<Weapon>(weapons->weaponAt(position)) : nullptr;
}

PlayerRig CreatePlayer(const Vec3& feet, float yawDeg, const std::vector<WeaponSlot>& slots, const PlayerDef& def,
                       const PlayerBody& body) {
    // Every value is in place before anything wakes.
    World::BuildScope build(CurrentWorld());
    PlayerRig rig;
    rig.root = GameObject::Create("Player");
    rig.root->SetTag("Player");
    rig.root->transform.SetLocalPosition(feet);
    rig.root->transform.SetLocalRotation(Quat::Euler(0, yawDeg, 0));
    auto cc = rig.root->AddComponent<CharacterController>();
    cc->radius = body.radius;
    cc->height = body.height;
    // The capsule's centre is half its height up, which puts the object's origin at the feet: a
    // height of 1.8 reaches from 0 to 1.8.
    cc->center = {0, body.height / 2, 0};
    rig.input = rig.root->AddComponent<PlayerInput>();
    rig.player = rig.root->AddComponent<Player>();
    rig.player->Apply(def);
    // Apply fills only the PlayerDef base. The hit points are Player's own, and its crosshairSize
    // hides the base's field of that name, so both are set separately.
    rig.player->hitPoints = def.maxHitPoints;
    rig.player->crosshairSize = def.crosshairSize;
    rig.player->input = rig.input;

    // As a child of the root, the camera follows the body's yaw and needs only the pitch for
    // itself.
    rig.camera = GameObject::Create("MainCamera", rig.root);
    rig.camera->SetTag("MainCamera");
    rig.camera->transform.SetLocalPosition({0, def.eyeHeight, 0});
    rig.camera->AddComponent<Camera>();
    rig.camera->AddComponent<CameraController>()->playerObj = rig.root;
    rig.camera->AddComponent<AudioSource>();
    rig.player->cameraObject = rig.camera;

    rig.weapons = rig.root->AddComponent<WeaponManager>();
    rig.weapons->input = rig.input;
    auto holder = GameObject::Create("Weapons", rig.camera);
    for (const WeaponSlot& slot : slots) {
        // A negative position would turn into a huge index in the cast below.
        if (slot.position < 0) continue;
        auto o = GameObject::Create(slot.name.empty() ? "Weapon" + std::to_string(slot.position) : slot.name, holder);
        o->AddComponent<AudioSource>();
        auto w = o->AddComponent<Weapon>();
        w->Apply(slot.def);
        w->haveWeapon = slot.carried;
        w->ammo = slot.ammo;
        // The magazine is filled from the definition and does not come out of the slot's reserve.
        w->bulletsLeft = slot.def.bulletsPerClip;
        w->input = rig.input;
        auto index = static_cast<std::size_t>(slot.position);
        // Slots may come in any order and leave gaps: positions 0 and 3 alone make a list of four
        // with 1 and 2 empty. When two slots share a position, the later one takes the entry.
        if (rig.weapons->weapons.size() <= index) rig.weapons->weapons.resize(index + 1);
        rig.weapons->weapons[index] = w;
    }
    return rig;
}

namespace {

// A shape on a child of `parent`, placed, turned and sized; the child is handed back.
Ref<GameObject> Piece(GameObject& parent, const char* name, ShapeKind kind, Vec3 at, Vec3 size, Color color,
                      const char* material, Quat turn = Quat::identity()) {
    auto o = parent.AddChild(name);
    o->transform.SetLocalPosition(at);
    o->transform.SetLocalRotation(turn);
    // Children would inherit this scale and be stretched, so the figure's pieces hang from
    // unscaled pivots and not from one another.
    o->transform.SetLocalScale(size);
    auto shape = o->AddComponent<Shape>();
    shape->kind = kind;
    shape->color = color;
    shape->material = material;
    return o;
}

// A box from `from` to `to` of the given thickness: a limb.
Ref<GameObject> Limb(GameObject& parent, const char* name, Vec3 from, Vec3 to, float thickness, Color color,
                     const char* material) {
    // The box is centred between the ends and its z axis turned along the limb, so the length is
    // the third size. With the default body the left arm runs from (-0.245, 0, 0) to (0.176, 0,
    // 0.46), about 0.62 long.
    const Vec3 along = to - from;
    return Piece(parent, name, ShapeKind::Box, (from + to) * 0.5f, {thickness, thickness, along.magnitude()}, color,
                 material, Quat::LookRotation(along, Vec3::up()));
}

// An empty, unscaled object whose origin is the joint: turning it swings whatever hangs below
// about that point.
Ref<GameObject> Pivot(GameObject& parent, const char* name, Vec3 at) {
    auto o = parent.AddChild(name);
    o->transform.SetLocalPosition(at);
    return o;
}

}  // namespace

void BuildEnemy(GameObject& root, const EnemyDef& def, const EnemyBody& body) {
    root.layer = kIgnoreRaycastLayer;  // shots and looks pass the capsule and meet the parts
    auto cc = root.AddComponent<CharacterController>();
    cc->radius = body.radius;
    cc->height = body.height;
    cc->center = {0, body.height / 2, 0};
    root.AddComponent<AudioSource>()->spatialBlend = 1;  // heard from where it stands
    auto enemy = root.AddComponent<Enemy>();
    enemy->Apply(def);
    enemy->hitPoints = def.maxHitPoints;

    // A part stays unscaled and its size goes into its collider, so the shapes below keep their
    // own measures. Each part refers back to the enemy and carries its own damage factor.
    auto part = [&](const char* name, float height, float factor) {
        auto o = root.AddChild(name);
        o->SetTag("Flesh");
        o->transform.SetLocalPosition({0, height, 0});
        auto p = o->AddComponent<BodyPart>();
        p->damageFactor = factor;
        p->enemy = enemy;
        return std::make_pair(o, p);
    };
    auto [head, headPart] = part("Head", body.headHeight, body.headFactor);
    head->AddComponent<SphereCollider>()->radius = body.headRadius;
    headPart->headShotSound = body.headShotSound;
    auto torso = part("Torso", body.torsoHeight, body.torsoFactor).first;
    torso->AddComponent<BoxCollider>()->size = body.torsoSize;
    auto legs = part("Legs", body.legsHeight, body.legsFactor).first;
    legs->AddComponent<BoxCollider>()->size = body.legsSize;

    auto pose = root.AddComponent<SoldierPose>();
    // Apply has to come before the pose's legLength is set at the end, or the definition's value
    // would replace the measured one.
    pose->Apply(body.pose);
    pose->enemy = enemy;
    pose->head = head;
    pose->torso = torso;
    pose->legs = legs;
    // Collects the shapes that SoldierPose::Start may recolour as the uniform. Face, boots and
    // rifle are left out and keep their colours.
    auto uniform = [&](const Ref<GameObject>& o) { pose->uniformShapes.push_back(o->GetComponent<Shape>()); };

    // Heights from the feet, from the parts' own measures, so that the figure fills its colliders.
    const float hip = body.legsHeight + body.legsSize.y / 2;
    const float waist = body.torsoHeight - body.torsoSize.y / 2;
    const float shoulder = body.torsoHeight + body.torsoSize.y / 2 - 0.08f;
    const float neck = body.headHeight - body.headRadius;
    const float r = body.headRadius;

    // The head turns about the neck: the face, and a helmet over its upper half.
    auto face = Pivot(*head, "Look", {0, neck - body.headHeight, 0});
    pose->face = face;
    Piece(*face, "Face", ShapeKind::Sphere, {0, 0.9f * r, 0.01f}, Vec3{0.72f, 0.8f, 0.76f} * (2 * r), body.skinColor,
          "skin");
    uniform(Piece(*face, "Helmet", ShapeKind::Sphere, {0, 1.32f * r, -0.01f}, Vec3{0.88f, 0.56f, 0.92f} * (2 * r),
                  body.shirtColor, "camo"));

    // The upper body turns about the waist: jacket, vest, and the arms with the rifle about the shoulders.
    auto upper = Pivot(*torso, "Look", {0, waist - body.torsoHeight, 0});
    pose->upper = upper;
    const float chest = body.torsoHeight - waist;  // the torso's middle above the waist
    uniform(Piece(*upper, "Jacket", ShapeKind::Box, {0, chest, 0},
                  {body.torsoSize.x * 0.9f, body.torsoSize.y, body.torsoSize.z * 0.85f}, body.shirtColor, "camo"));
    // Shorter than the jacket but a little wider and deeper, so that it covers the jacket instead
    // of vanishing inside it.
    pose->vestShapes.push_back(Piece(*upper, "Vest", ShapeKind::Box, {0, chest + body.torsoSize.y * 0.06f, 0},
                                     {body.torsoSize.x * 0.96f, body.torsoSize.y * 0.68f, body.torsoSize.z},
                                     body.vestColor, "cloth")
                                   ->GetComponent<Shape>());
    auto arms = Pivot(*upper, "Arms", {0, shoulder - waist, 0});
    pose->arms = arms;
    const float side = body.torsoSize.x / 2 - 0.03f;
    // The stock in the right shoulder and the barrel at the height of the eyes' line, so that an aimed rifle
    // points where he looks and its flash bursts from the muzzle, level with his face.
    const float cheek = side * 0.8f;
    const Vec3 grip{cheek, -0.05f, 0.16f}, guard{cheek - 0.02f, 0.0f, 0.46f};
    uniform(Limb(*arms, "ArmRight", {side, 0, 0}, grip, 0.11f, body.shirtColor, "camo"));
    uniform(Limb(*arms, "ArmLeft", {-side, 0, 0}, guard, 0.11f, body.shirtColor, "camo"));
    Piece(*arms, "Rifle", ShapeKind::Box, {cheek, 0.02f, 0.26f}, {0.07f, 0.13f, 0.64f}, body.gunColor, "gunmetal");
    Piece(*arms, "Barrel", ShapeKind::Box, {cheek, 0.05f, 0.72f}, {0.035f, 0.035f, 0.3f}, body.gunColor, "metal");
    // The barrel ends at 0.72 + 0.15 = 0.87 and the flash begins at 0.95 - 0.12 = 0.83, so the two
    // overlap at the muzzle.
    auto flash = Piece(*arms, "Flash", ShapeKind::Sphere, {cheek, 0.05f, 0.95f}, {0.14f, 0.14f, 0.24f}, body.flashColor,
                       "");
    flash->GetComponent<Shape>()->glow = true;
    flash->SetActive(false);
    pose->flash = flash;

    // Each leg swings about its hip, its boot with it.
    const float legLength = hip - 0.1f;  // the boot makes up the rest
    auto leg = [&](const char* name, const char* boot, float x) {
        auto pivot = Pivot(*legs, name, {x, hip - body.legsHeight, 0});
        uniform(Piece(*pivot, "Trousers", ShapeKind::Box, {0, -legLength / 2, 0}, {0.17f, legLength + 0.02f, 0.2f},
                      body.trousersColor, "camo"));
        // The boot is 0.1 high with its middle 0.05 above the end of the leg, which puts the sole
        // at the height of the feet.
        Piece(*pivot, boot, ShapeKind::Box, {0, -hip + 0.05f, 0.04f}, {0.18f, 0.1f, 0.3f}, body.bootColor, "polymer");
        return pivot;
    };
    // A quarter of the legs' width plus 0.01 is 0.1225 by default, which leaves a gap of 0.075
    // between trouser legs 0.17 wide.
    pose->leftLeg = leg("LegLeft", "BootLeft", -body.legsSize.x / 4 - 0.01f);
    pose->rightLeg = leg("LegRight", "BootRight", body.legsSize.x / 4 + 0.01f);
    // Measured from hip to sole, boot included, because the pose works out from it how far a swing
    // lifts the foot.
    pose->legLength = hip;
}

Ref<GameObject> CreateEnemy(std::string name, const Vec3& feet, float yawDeg, const EnemyDef& def,
                            const EnemyBody& body) {
    // SoldierPose::Awake records where the parts and pivots rest, so it must not run before
    // BuildEnemy has placed them.
    World::BuildScope build(CurrentWorld());
    auto root = GameObject::Create(std::move(name));
    root->transform.SetLocalPosition(feet);
    root->transform.SetLocalRotation(Quat::Euler(0, yawDeg, 0));
    BuildEnemy(*root, def, body);
    return root;
}

Ref<GameObject> CreateWaterZone(std::string name, const Vec3& centre, const Vec3& size, std::string splashClip) {
    World::BuildScope build(CurrentWorld());
    auto o = GameObject::Create(std::move(name));
    o->SetTag("Water");
    o->transform.SetLocalPosition(centre);
    auto box = o->AddComponent<BoxCollider>();
    box->size = size;
    // A trigger lets bodies pass into the water; a solid box would hold them on its surface.
    box->isTrigger = true;
    auto sound = o->AddComponent<AudioSource>();
    sound->clip = std::move(splashClip);
    sound->spatialBlend = 1;
    auto zone = o->AddComponent<WaterZone>();
    zone->splashSound = sound;
    auto splash = GameObject::Create("Splash", o);
    splash->SetActive(false);
    zone->splash = splash;
    return o;
}

}  // namespace drev::kit
