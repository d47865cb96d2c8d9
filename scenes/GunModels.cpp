/*
 * Builds a gun's model out of plain boxes and cylinders, choosing its shape from the gun's figures
 * rather than from a stored mesh. KindOf picks one of six layouts, and that layout's builder adds
 * named parts through Parts, which hangs them under one root with the barrel along +x.
 * BuildGunModel then shrinks the finished tree with ScaleModel, measures it with BoundsOf and
 * shifts it so that its middle lies on the root. Two kinds of empty object sit among the drawn
 * parts: "Muzzle" marks the barrel's mouth, and "Spinner" groups the parts that turn together.
 * Both move with the rest but do not count in the bounds.
 */
#include "scenes/GunModels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/Shape.h"

namespace drev::scenes {

// The tests overlap, so their order decides. A gun with 100 rounds and a range of 50 is a machine
// gun, not a shotgun, and one with 10 rounds and a range of 60 is a shotgun, not a pistol. Moving
// a test can change the model of guns that match two of them.
GunKind KindOf(const ShopGun& gun) {
    // A belt or drum of rounds makes a machine gun; a short reach a shotgun; what fits a hand a pistol.
    if (gun.magazine >= 60) return GunKind::MachineGun;
    if (gun.range <= 60) return GunKind::Shotgun;
    if (gun.magazine <= 15 && gun.range <= 150) return GunKind::Pistol;
    if (gun.fireRate >= 12 && gun.range <= 200) return GunKind::Smg;
    // Both conditions are needed: a hard-hitting gun in another fire mode falls through to the
    // rifle, as does a weak semi-automatic one.
    if (gun.mode == kit::FireMode::Semi && gun.damage >= 50) return GunKind::Sniper;
    return GunKind::Rifle;
}

const char* KindName(GunKind kind) {
    switch (kind) {
        case GunKind::Pistol: return "pistol";
        case GunKind::Smg: return "smg";
        case GunKind::Rifle: return "rifle";
        case GunKind::Shotgun: return "shotgun";
        case GunKind::Sniper: return "sniper";
        case GunKind::MachineGun: return "machinegun";
    }
    // Reached only by a value that is none of the enumerators; the switch has no default, so a
    // compiler can warn when a new kind lacks a name.
    return "rifle";
}

namespace {

constexpr float kModelScale = 0.78f;
constexpr Color kSteel{0.24f, 0.25f, 0.27f, 1};
constexpr Color kPolymer{0.13f, 0.13f, 0.14f, 1};
constexpr Color kWood{0.56f, 0.36f, 0.2f, 1};

// Puts the parts of one model under its root; sizes in model units, barrel along +x.
class Parts {
public:
    // The gun is held by reference, so it must outlive this object. Red has to exceed blue by more
    // than 0.12 for wood: red 0.5 with blue 0.3 gives wood, red 0.3 with blue 0.25 gives polymer.
    Parts(Ref<GameObject> root, const ShopGun& gun) : root_(std::move(root)), gun_(gun) {
        // Brown guns wear wooden furniture; the rest polymer.
        wooden_ = gun.color.r > gun.color.b + 0.12f;
    }

    // The size becomes the part's own scale, so anything parented to a box would be stretched by
    // it; groups come from Spinner instead, which sets no scale. The roll is about z: a positive
    // one lifts the front end and swings the bottom forwards.
    Ref<GameObject> Box(const char* name, Vec3 at, Vec3 size, Color color, const char* material, float rollDeg = 0,
                        Ref<GameObject> parent = nullptr) {
        auto o = GameObject::Create(name, parent ? parent : root_);
        o->transform.SetLocalPosition(at);
        if (rollDeg != 0) o->transform.SetLocalRotation(Quat::Euler(0, 0, rollDeg));
        o->transform.SetLocalScale(size);
        auto shape = o->AddComponent<Shape>();
        shape->color = color;
        shape->material = material;
        return o;
    }
    // A round part lying along x (the unit cylinder stands along y).
    Ref<GameObject> Tube(const char* name, Vec3 at, float length, float diameter, Color color, const char* material,
                         Ref<GameObject> parent = nullptr) {
        auto o = GameObject::Create(name, parent ? parent : root_);
        o->transform.SetLocalPosition(at);
        o->transform.SetLocalRotation(Quat::Euler(0, 0, 90));
        // The length goes into y because scale applies before the turn, which then lays y along x.
        o->transform.SetLocalScale({diameter, length, diameter});
        auto shape = o->AddComponent<Shape>();
        shape->kind = ShapeKind::Cylinder;
        shape->color = color;
        shape->material = material;
        return o;
    }
    Ref<GameObject> Body(const char* name, Vec3 at, Vec3 size) { return Box(name, at, size, gun_.color, "gunmetal"); }
    Ref<GameObject> Furniture(const char* name, Vec3 at, Vec3 size, float rollDeg = 0) {
        return Box(name, at, size, wooden_ ? kWood : kPolymer, wooden_ ? "wood_stock" : "polymer", rollDeg);
    }
    Ref<GameObject> Grip(Vec3 at, float height = 0.18f) {
        return Box("Grip", at, {0.085f, height, 0.07f}, kPolymer, "polymer", -12);  // raked back
    }
    // The barrel from `startX` forwards, its mouth marked.
    void Barrel(float startX, float y, float length, float diameter) {
        // A tube is placed by its middle, hence the half length: a start of 0.7 and a length of
        // 0.5 put the middle at 0.95 and the muzzle at 1.2.
        Tube("Barrel", {startX + length / 2, y, 0}, length, diameter, kSteel, "metal");
        Muzzle({startX + length, y, 0});
    }
    void Muzzle(Vec3 at) { GameObject::Create("Muzzle", root_)->transform.SetLocalPosition(at); }
    // Its position is the axis the group turns about, so parts placed under it take coordinates
    // relative to that point, not to the root.
    Ref<GameObject> Spinner(Vec3 at) {
        auto o = GameObject::Create("Spinner", root_);
        o->transform.SetLocalPosition(at);
        return o;
    }
    void Bipod(float x, float y) {
        for (float side : {-1.0f, 1.0f}) {
            auto leg = Box("BipodLeg", {x, y - 0.13f, side * 0.05f}, {0.022f, 0.26f, 0.022f}, kSteel, "metal");
            // Box can only roll about z, so the leg's tilt about two axes is set here, mirrored
            // from one side to the other. The leg's middle lies half its 0.26 height below y,
            // which puts its top near y.
            leg->transform.SetLocalRotation(Quat::Euler(side * 18, 0, -10));
        }
    }

    const ShopGun& gun() const { return gun_; }

private:
    Ref<GameObject> root_;
    const ShopGun& gun_;
    bool wooden_ = false;
};

void BuildPistol(Parts& p) {
    const ShopGun& g = p.gun();
    if (g.spinningParts) {
        // A revolver: a frame, its turning cylinder, a long barrel with a rib.
        p.Body("Frame", {-0.02f, 0.02f, 0}, {0.28f, 0.14f, 0.08f});
        // The cylinder itself sits at the group's origin, so it turns in place instead of swinging
        // round the frame.
        auto cylinder = p.Spinner({0.0f, 0.03f, 0});
        p.Tube("Cylinder", {}, 0.15f, 0.17f, kSteel, "metal", cylinder);
        const float length = 0.2f + g.range / 600;
        p.Barrel(0.08f, 0.06f, length, 0.055f);
        p.Box("Rib", {0.08f + length / 2, 0.095f, 0}, {length, 0.025f, 0.03f}, g.color, "gunmetal");
        p.Box("Hammer", {-0.16f, 0.09f, 0}, {0.04f, 0.05f, 0.025f}, kSteel, "metal", -25);
        p.Box("Grip", {-0.17f, -0.14f, 0}, {0.1f, 0.24f, 0.075f}, kWood, "wood_stock", -18);
    } else {
        p.Body("Slide", {0.04f, 0.06f, 0}, {0.5f, 0.12f, 0.085f});
        p.Box("Frame", {0.02f, -0.02f, 0}, {0.44f, 0.06f, 0.075f}, kPolymer, "polymer");
        p.Barrel(0.29f, 0.06f, 0.06f, 0.045f);
        // The grip grows with the magazine, from 0.24 by 0.05 at 15 rounds, the most a pistol can
        // have here. It grows about a fixed middle, and its top still reaches into the frame.
        p.Grip({-0.15f, -0.16f, 0}, 0.24f + static_cast<float>(g.magazine) / 300);
        p.Box("TriggerGuard", {-0.02f, -0.08f, 0}, {0.12f, 0.02f, 0.03f}, kPolymer, "polymer");
        p.Box("Sight", {0.26f, 0.13f, 0}, {0.03f, 0.03f, 0.02f}, kSteel, "metal");
    }
}

void BuildSmg(Parts& p) {
    const ShopGun& g = p.gun();
    p.Body("Receiver", {0, 0, 0}, {0.6f, 0.15f, 0.1f});
    p.Barrel(0.3f, 0.02f, 0.12f + g.range / 1500, 0.05f);
    // A long straight magazine in front of the grip.
    const float mag = 0.12f + static_cast<float>(g.magazine) * 0.006f;
    // Half the length is taken off so that the top stays at the receiver's underside, -0.075,
    // whatever the capacity: 30 rounds give a length of 0.3, a middle at -0.225 and a foot at
    // -0.375.
    p.Box("Magazine", {0.12f, -0.075f - mag / 2, 0}, {0.07f, mag, 0.05f}, kPolymer, "polymer");
    p.Grip({-0.12f, -0.14f, 0});
    // A wire stock: a bar back and a butt plate.
    p.Box("StockBar", {-0.45f, 0.02f, 0}, {0.32f, 0.03f, 0.03f}, kSteel, "metal");
    p.Box("Butt", {-0.6f, -0.04f, 0}, {0.035f, 0.17f, 0.06f}, kSteel, "metal");
    p.Box("Sight", {0.2f, 0.1f, 0}, {0.06f, 0.05f, 0.03f}, kSteel, "metal");
}

void BuildRifle(Parts& p) {
    const ShopGun& g = p.gun();
    p.Body("Receiver", {0, 0, 0}, {0.7f, 0.16f, 0.1f});
    p.Furniture("Handguard", {0.52f, 0.0f, 0}, {0.36f, 0.12f, 0.09f});
    // The barrel begins where the handguard ends, 0.52 + 0.18 = 0.7; change one and the other has
    // to follow.
    p.Barrel(0.7f, 0.02f, 0.2f + g.range / 1000, 0.045f);
    // A curved box magazine, in two pieces.
    p.Box("Magazine", {0.14f, -0.17f, 0}, {0.09f, 0.2f, 0.06f}, kPolymer, "polymer", 8);
    // The steeper roll, 24 degrees after 8, carries the curve on forwards, and the two pieces
    // overlap slightly so that no gap shows at the bend.
    p.Box("MagazineFoot", {0.19f, -0.31f, 0}, {0.09f, 0.13f, 0.06f}, kPolymer, "polymer", 24);
    p.Grip({-0.14f, -0.15f, 0});
    p.Furniture("Stock", {-0.56f, -0.03f, 0}, {0.44f, 0.14f, 0.08f});
    p.Furniture("Butt", {-0.8f, -0.05f, 0}, {0.05f, 0.2f, 0.09f});
    p.Box("Rail", {0.05f, 0.095f, 0}, {0.42f, 0.03f, 0.04f}, kSteel, "metal");
    p.Box("FrontSight", {0.64f, 0.1f, 0}, {0.03f, 0.09f, 0.02f}, kSteel, "metal");
}

void BuildShotgun(Parts& p) {
    const ShopGun& g = p.gun();
    p.Body("Receiver", {0, 0, 0}, {0.5f, 0.17f, 0.1f});
    // The length is fixed, unlike the other kinds' barrels, which mostly grow with range.
    p.Barrel(0.25f, 0.045f, 0.62f, 0.075f);
    p.Tube("TubeMagazine", {0.47f, -0.035f, 0}, 0.44f, 0.06f, kSteel, "metal");
    p.Furniture("Pump", {0.45f, -0.04f, 0}, {0.22f, 0.09f, 0.1f});
    // The 6 degree roll lowers the rear end, so the stock drops towards the butt, which has the
    // same roll to stay in line with it.
    p.Furniture("Stock", {-0.5f, -0.07f, 0}, {0.52f, 0.15f, 0.09f}, 6);
    p.Furniture("Butt", {-0.77f, -0.11f, 0}, {0.05f, 0.22f, 0.1f}, 6);
    if (g.spinningParts) {
        // An automatic one feeds from a drum under the receiver.
        auto drum = p.Spinner({0.05f, -0.2f, 0});
        p.Tube("Drum", {}, 0.13f, 0.3f, kPolymer, "polymer", drum);
    } else {
        p.Grip({-0.16f, -0.15f, 0});
    }
}

void BuildSniper(Parts& p) {
    const ShopGun& g = p.gun();
    p.Body("Receiver", {0, 0, 0}, {0.55f, 0.13f, 0.09f});
    // Kept in a variable because the bipod and the rails are placed from it too: at a length of
    // 1.2 the barrel runs from 0.275 to 1.475 and the bipod stands at 0.995.
    const float length = 0.7f + g.range / 1000;
    p.Barrel(0.275f, 0.02f, length, 0.04f);
    // The scope on two rings.
    p.Tube("Scope", {0.02f, 0.16f, 0}, 0.46f, 0.08f, kPolymer, "polymer");
    p.Tube("ScopeLens", {0.27f, 0.16f, 0}, 0.05f, 0.1f, kSteel, "metal");
    // Each ring spans y 0.06 to 0.12, from just inside the receiver's top at 0.065 to the
    // underside of the scope.
    p.Box("ScopeRing", {-0.1f, 0.09f, 0}, {0.03f, 0.06f, 0.03f}, kSteel, "metal");
    p.Box("ScopeRing", {0.14f, 0.09f, 0}, {0.03f, 0.06f, 0.03f}, kSteel, "metal");
    p.Box("Bolt", {-0.12f, 0.02f, 0.075f}, {0.03f, 0.03f, 0.07f}, kSteel, "metal");
    p.Box("Magazine", {0.08f, -0.11f, 0}, {0.1f, 0.09f, 0.06f}, kPolymer, "polymer");
    p.Grip({-0.18f, -0.13f, 0});
    p.Furniture("Stock", {-0.57f, -0.05f, 0}, {0.58f, 0.15f, 0.08f});
    p.Furniture("CheekRest", {-0.52f, 0.05f, 0}, {0.3f, 0.05f, 0.07f});
    p.Bipod(0.275f + length * 0.6f, 0.0f);
    if (g.damage >= 150) {
        // A rail gun: two glowing rails along the barrel.
        for (float side : {-1.0f, 1.0f}) {
            auto rail = p.Box("Rail", {0.275f + length / 2, 0.02f, side * 0.045f}, {length, 0.03f, 0.02f},
                              {0.45f, 0.85f, 1, 1}, "metal");
            rail->GetComponent<Shape>()->glow = true;
        }
    }
}

void BuildMachineGun(Parts& p) {
    const ShopGun& g = p.gun();
    // The box of rounds hangs at the side, as big as the belt it holds.
    const float ammo = 0.12f + static_cast<float>(g.magazine) * 0.0006f;
    if (g.spinningParts) {
        // A rotary: six barrels turning round one axis, a carrying handle on top, no stock.
        p.Body("Housing", {-0.1f, 0, 0}, {0.5f, 0.22f, 0.18f});
        auto barrels = p.Spinner({0.15f, 0.0f, 0});
        for (int k = 0; k < 6; ++k) {
            const float a = static_cast<float>(k) * 60 * 3.14159265f / 180;
            // Tube is called directly because Barrel would add a muzzle for each of the six and
            // put them under the root, where they would not turn. The centres lie 60 degrees apart
            // on a circle of radius 0.055, so neighbours are 0.055 apart and, at 0.035 thick, do
            // not touch.
            p.Tube("Barrel", {0.36f, 0.055f * std::cos(a), 0.055f * std::sin(a)}, 0.72f, 0.035f, kSteel, "metal",
                   barrels);
        }
        p.Tube("BarrelClamp", {0.5f, 0, 0}, 0.04f, 0.17f, g.color, "gunmetal", barrels);
        // On the axis at the barrels' front end, 0.15 + 0.36 + 0.36 = 0.87, and under the root, so
        // it stays still while the barrels spin.
        p.Muzzle({0.87f, 0, 0});
        p.Box("Handle", {-0.05f, 0.17f, 0}, {0.34f, 0.035f, 0.035f}, kSteel, "metal");
        p.Box("RearGrip", {-0.4f, -0.03f, 0}, {0.06f, 0.2f, 0.06f}, kPolymer, "polymer");
        p.Box("AmmoBox", {-0.08f, -0.11f - ammo / 2, 0.06f}, {0.3f, ammo, 0.16f}, {0.3f, 0.32f, 0.22f, 1}, "metal");
        return;
    }
    p.Body("Receiver", {0, 0, 0}, {0.7f, 0.2f, 0.13f});
    p.Box("Shroud", {0.52f, 0.02f, 0}, {0.34f, 0.12f, 0.11f}, kSteel, "metal");
    p.Barrel(0.69f, 0.02f, 0.2f + g.range / 1000, 0.06f);
    p.Box("AmmoBox", {0.05f, -0.1f - ammo / 2, 0.03f}, {0.22f, ammo, 0.13f}, {0.3f, 0.32f, 0.22f, 1}, "metal");
    p.Box("Handle", {0.05f, 0.16f, 0}, {0.3f, 0.035f, 0.035f}, kSteel, "metal");
    p.Grip({-0.2f, -0.17f, 0});
    p.Furniture("Stock", {-0.56f, -0.02f, 0}, {0.42f, 0.16f, 0.1f});
    p.Bipod(0.7f, 0.0f);
}

// A point of `o`'s own axes in those of `root`, through the transforms between.
Vec3 InRoot(const GameObject& o, const GameObject& root, Vec3 p) {
    // Each level applies scale, then rotation, then position, and stops before the root's own
    // transform, so the result does not depend on where the root stands. Before scaling, the rear
    // centre of the barrel clamp, (0, 0.5, 0), becomes 0.02 along y, then -0.02 along x, then 0.48
    // in the spinner and 0.63 in the root.
    for (const GameObject* at = &o; at && at != &root; at = at->parent().get()) {
        const Vec3 s = at->transform.localScale();
        p = at->transform.localPosition() + at->transform.localRotation() * Vec3{p.x * s.x, p.y * s.y, p.z * s.z};
    }
    return p;
}

}  // namespace

ModelBounds BoundsOf(const GameObject& root) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    ModelBounds b{{inf, inf, inf}, {-inf, -inf, -inf}};
    bool any = false;
    std::vector<const GameObject*> open{&root};
    while (!open.empty()) {
        const GameObject* o = open.back();
        open.pop_back();
        for (const auto& child : o->children()) open.push_back(child.get());
        // Groups and the muzzle are skipped here, but their children were already queued above, so
        // parts inside a spinner still count.
        if (o == &root || !o->GetComponent<Shape>()) continue;
        any = true;
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the number picks one side of the unit cube: corner 5 is +x, -y, +z. A
            // cylinder is measured by the cube around it.
            const Vec3 c{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
            const Vec3 p = InRoot(*o, root, c);
            b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
            b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
        }
    }
    // With nothing drawn the limits are still infinite, and a centre worked out from them would
    // not be a number.
    return any ? b : ModelBounds{};
}

// The root's own transform is left alone, and repeated calls multiply. Positions shrink at every
// level: a barrel at 0.36 in a spinner at 0.15 goes from 0.51 to 0.117 + 0.2808 = 0.3978, which is
// 0.51 times 0.78.
void ScaleModel(GameObject& root, float factor) {
    std::vector<GameObject*> open;
    for (const auto& child : root.children()) open.push_back(child.get());
    while (!open.empty()) {
        GameObject* o = open.back();
        open.pop_back();
        for (const auto& child : o->children()) open.push_back(child.get());
        o->transform.SetLocalPosition(o->transform.localPosition() * factor);
        // Only the drawn parts, which have no children: a scale on a group would reach its parts twice.
        if (o->GetComponent<Shape>()) o->transform.SetLocalScale(o->transform.localScale() * factor);
    }
}

Ref<GameObject> BuildGunModel(const ShopGun& gun, const std::string& name, Ref<GameObject> parent) {
    auto root = GameObject::Create(name, parent);
    Parts parts(root, gun);
    switch (KindOf(gun)) {
        case GunKind::Pistol: BuildPistol(parts); break;
        case GunKind::Smg: BuildSmg(parts); break;
        case GunKind::Rifle: BuildRifle(parts); break;
        case GunKind::Shotgun: BuildShotgun(parts); break;
        case GunKind::Sniper: BuildSniper(parts); break;
        case GunKind::MachineGun: BuildMachineGun(parts); break;
    }
    // The parts are laid out at a size easy to read; a rifle comes out some 2 units long and is shown at 1.6.
    ScaleModel(*root, kModelScale);
    // Centred on the root, so that a collider or a turn about the root sits on the middle of the gun.
    const Vec3 centre = BoundsOf(*root).centre();
    // Moving the direct children is enough, since parts in a spinner are carried by it; moving
    // those as well would shift them twice. The muzzle moves too, so it stays at the barrel's
    // mouth.
    for (const auto& child : root->children())
        child->transform.SetLocalPosition(child->transform.localPosition() - centre);
    return root;
}

Ref<GameObject> BuildGunModel(std::size_t index, Ref<GameObject> parent) {
    const auto guns = ShopGuns();
    // An index past the end falls back to the first gun, and the name follows the gun actually
    // used: index 4 gives "GunModel5", an index out of range "GunModel1". The list must hold at
    // least one gun.
    const std::size_t i = index < guns.size() ? index : 0;
    return BuildGunModel(guns[i], "GunModel" + std::to_string(i + 1), std::move(parent));
}

}  // namespace drev::scenes
