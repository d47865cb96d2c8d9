#include "kit/Rigs.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"

namespace drev::kit {

Ref<Weapon> PlayerRig::weapon(int position) const {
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
    cc->center = {0, body.height / 2, 0};
    rig.input = rig.root->AddComponent<PlayerInput>();
    rig.player = rig.root->AddComponent<Player>();
    rig.player->Apply(def);
    rig.player->hitPoints = def.maxHitPoints;
    rig.player->crosshairSize = def.crosshairSize;
    rig.player->input = rig.input;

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
        if (slot.position < 0) continue;
        auto o = GameObject::Create(slot.name.empty() ? "Weapon" + std::to_string(slot.position) : slot.name, holder);
        o->AddComponent<AudioSource>();
        auto w = o->AddComponent<Weapon>();
        w->Apply(slot.def);
        w->haveWeapon = slot.carried;
        w->ammo = slot.ammo;
        w->bulletsLeft = slot.def.bulletsPerClip;
        w->input = rig.input;
        auto index = static_cast<std::size_t>(slot.position);
        if (rig.weapons->weapons.size() <= index) rig.weapons->weapons.resize(index + 1);
        rig.weapons->weapons[index] = w;
    }
    return rig;
}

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

    auto part = [&](const char* name, float height, float factor) {
        auto o = root.AddChild(name);
        o->SetTag("Flesh");
        o->transform.SetLocalPosition({0, height, 0});
        auto p = o->AddComponent<BodyPart>();
        p->damageFactor = factor;
        p->enemy = enemy;
        return std::make_pair(o, p);
    };
    // The shape sits on a child, so that its scale leaves the part's collider alone.
    auto look = [](GameObject& partObject, ShapeKind kind, Vec3 size, Color color) {
        auto o = partObject.AddChild("Look");
        o->transform.SetLocalScale(size);
        auto shape = o->AddComponent<Shape>();
        shape->kind = kind;
        shape->color = color;
    };
    auto [head, headPart] = part("Head", body.headHeight, body.headFactor);
    head->AddComponent<SphereCollider>()->radius = body.headRadius;
    headPart->headShotSound = body.headShotSound;
    look(*head, ShapeKind::Sphere, Vec3::one() * (2 * body.headRadius), body.skinColor);
    auto torso = part("Torso", body.torsoHeight, body.torsoFactor).first;
    torso->AddComponent<BoxCollider>()->size = body.torsoSize;
    look(*torso, ShapeKind::Box, body.torsoSize, body.shirtColor);
    auto legs = part("Legs", body.legsHeight, body.legsFactor).first;
    legs->AddComponent<BoxCollider>()->size = body.legsSize;
    look(*legs, ShapeKind::Box, body.legsSize, body.trousersColor);
}

Ref<GameObject> CreateEnemy(std::string name, const Vec3& feet, float yawDeg, const EnemyDef& def,
                            const EnemyBody& body) {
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
