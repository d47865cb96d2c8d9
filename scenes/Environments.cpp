#include "scenes/Environments.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "game/gameplay/Waves.h"
#include "kit/Rigs.h"
#include "scenes/GamePlayLevels.h"
#include "scenes/Layout.h"
#include "scenes/SceneSounds.h"

namespace drev::scenes {

namespace {

// How a part looks: its colour, the material the window textures it with, and whether it shines by itself.
struct Look {
    Color color;
    const char* material;
    bool glow = false;
};

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A part of a prop, laid out in its parent's frame and turned by `turn` (degrees about x, y, z).
Ref<GameObject> Part(Ref<GameObject> parent, const std::string& name, Vec3 at, Vec3 size, const Look& look,
                     ShapeKind kind = ShapeKind::Box, Vec3 turn = {}) {
    auto o = Shaped(parent, name, at, size, kind, look.color);
    if (turn.x != 0 || turn.y != 0 || turn.z != 0) o->transform.SetLocalRotation(Quat::Euler(turn.x, turn.y, turn.z));
    auto shape = o->GetComponent<Shape>();
    shape->material = look.material;
    shape->glow = look.glow;
    return o;
}

// A part that is in the way: players, enemies and bullets stop at its box.
Ref<GameObject> Solid(Ref<GameObject> parent, const std::string& name, Vec3 at, Vec3 size, const Look& look,
                      ShapeKind kind = ShapeKind::Box, Vec3 turn = {}) {
    auto o = Part(parent, name, at, size, look, kind, turn);
    o->AddComponent<BoxCollider>();
    return o;
}

// What carries a prop's parts: placed at `at` and turned by `yaw` degrees, so that each prop is laid out
// in its own frame, its front towards its +z.
Ref<GameObject> Group(Ref<GameObject> parent, const std::string& name, Vec3 at, float yaw = 0) {
    auto o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(at);
    if (yaw != 0) o->transform.SetLocalRotation(Quat::Euler(0, yaw, 0));
    return o;
}

std::string Numbered(const char* name, int n) { return name + std::to_string(n); }

// A fixed run of numbers from a seed, so that every build lays the same props out alike.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    float Between(float lo, float hi) {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state_ >> 8) / 16777216.0f;
    }

private:
    std::uint32_t state_;
};

// Whether a footprint of `radius` round (x, z) reaches into the lanes.
bool OnLanes(float x, float z, float radius) {
    return std::fabs(x) < kLaneHalfWidth + radius && z > kLaneNear - radius && z < kLaneFar + radius;
}

// `count` spots for props of `radius` off the lanes in the rectangle, none nearer another than `apart`.
std::vector<Vec3> SpotsOffLanes(Scatter& random, int count, float radius, float apart, Vec3 low, Vec3 high) {
    std::vector<Vec3> spots;
    for (int tries = 0; tries < 4000 && static_cast<int>(spots.size()) < count; ++tries) {
        Vec3 p{random.Between(low.x, high.x), 0, random.Between(low.z, high.z)};
        if (OnLanes(p.x, p.z, radius)) continue;
        bool crowded = false;
        for (const Vec3& q : spots) crowded = crowded || (p - q).magnitude() < apart;
        if (!crowded) spots.push_back(p);
    }
    return spots;
}

// Which way a prop beside the lanes faces them: those on the right turn their fronts to -x, those on the left
// to +x, those beyond the far end to -z and those behind the start to +z.
float FacingLanes(Vec3 at) {
    if (at.z > kLaneFar) return 180;
    if (at.z < kLaneNear) return 0;
    return at.x > 0 ? -90.0f : 90.0f;
}

constexpr float kDegrees = std::numbers::pi_v<float> / 180;

// ---- desert town ------------------------------------------------------------------------------------------

const Look kDoor{{0.26f, 0.16f, 0.10f, 1}, "wood"};
const Look kInset{{0.10f, 0.08f, 0.07f, 1}, ""};  // a window's dark opening

// A mud-brick house, `size` its walls: a parapet round the flat roof, a door and windows as dark insets on
// the front, a window on one side, and the beam ends of the roof along the front of some.
void House(Ref<GameObject> root, const std::string& name, Vec3 at, Vec3 size, Color wall, bool beams) {
    auto house = Group(root, name, at, FacingLanes(at));
    const float w = size.x, h = size.y, d = size.z, face = d / 2 + 0.04f;
    Solid(house, "Walls", {0, h / 2, 0}, size, {wall, "mudbrick"});
    Part(house, "Roof", {0, h + 0.12f, 0}, {w + 0.3f, 0.32f, d + 0.3f}, {Shade(wall, 1.12f), "plaster"});
    Part(house, "Door", {-w * 0.2f, 1.05f, face}, {1.1f, 2.1f, 0.1f}, kDoor);
    Part(house, "Window1", {w * 0.22f, 1.5f, face}, {0.8f, 0.8f, 0.1f}, kInset);
    if (h > 5.5f) {
        Part(house, "Window2", {-w * 0.2f, h - 1.6f, face}, {0.8f, 0.9f, 0.1f}, kInset);
        Part(house, "Window3", {w * 0.22f, h - 1.6f, face}, {0.8f, 0.9f, 0.1f}, kInset);
    }
    Part(house, "Window4", {w / 2 + 0.04f, h * 0.55f, d * 0.1f}, {0.1f, 0.8f, 0.8f}, kInset);
    if (beams)
        for (int k = 0; k < 3; ++k)
            Part(house, Numbered("Beam", k + 1), {w * (static_cast<float>(k) - 1) * 0.3f, h - 0.45f, face + 0.25f},
                 {0.2f, 0.6f, 0.2f}, {{0.40f, 0.28f, 0.17f, 1}, "wood"}, ShapeKind::Cylinder, {90, 0, 0});
}

// A date palm: a trunk of three segments leaning further as they rise, its dates under a crown of fronds.
void Palm(Ref<GameObject> root, const std::string& name, Vec3 at, float yaw, float height) {
    auto palm = Group(root, name, at, yaw);
    const Look bark{{0.50f, 0.38f, 0.25f, 1}, "palm_bark"};
    const Look leaf{{0.30f, 0.48f, 0.20f, 1}, "palm_leaf"};
    const float segment = height / 3;
    Vec3 top{};
    for (int i = 0; i < 3; ++i) {
        const float lean = 4 + 7 * static_cast<float>(i);
        const Vec3 up{std::sin(lean * kDegrees), std::cos(lean * kDegrees), 0};
        const float width = 0.5f - 0.08f * static_cast<float>(i);
        const Vec3 size{width, segment * 1.05f, width};
        const Vec3 centre = top + up * (segment / 2);
        if (i == 0) Solid(palm, "Trunk1", centre, size, bark, ShapeKind::Cylinder, {0, 0, -lean});
        else Part(palm, Numbered("Trunk", i + 1), centre, size, bark, ShapeKind::Cylinder, {0, 0, -lean});
        top = top + up * segment;
    }
    Part(palm, "Dates", top - Vec3{0, 0.2f, 0}, {0.8f, 0.6f, 0.8f}, {{0.42f, 0.28f, 0.12f, 1}, "palm_bark"},
         ShapeKind::Sphere);
    constexpr int kFronds = 6;
    for (int k = 0; k < kFronds; ++k) {
        const float turn = 360.0f * static_cast<float>(k) / kFronds + 15;
        const float droop = k % 2 ? 30.0f : 18.0f;
        const float length = 3.6f;
        const Vec3 out{std::sin(turn * kDegrees) * std::cos(droop * kDegrees), -std::sin(droop * kDegrees),
                       std::cos(turn * kDegrees) * std::cos(droop * kDegrees)};
        Part(palm, Numbered("Frond", k + 1), top + out * (length * 0.42f), {0.9f, 0.1f, length},
             {Shade(leaf.color, k % 2 ? 0.9f : 1.05f), leaf.material}, ShapeKind::Sphere, {droop, turn, 0});
    }
}

void BuildDesert(Ref<GameObject> root, const Environment& env) {
    Solid(root, "Ground", {0, -0.5f, 0}, {240, 1, 240}, {env.ground, "sand"});
    Scatter random(11);
    // Ripples the wind left in the sand, across the open ground and under the player's feet.
    for (int k = 0; k < 8; ++k) {
        const Vec3 at{random.Between(-40, 40), 0.01f, -50 + 14.0f * static_cast<float>(k) + random.Between(-3, 3)};
        // Drawn in this order since the first desert was laid out: each ripple's turn, then its length.
        const float turn = random.Between(-12, 12);
        const float length = random.Between(10, 18);
        Part(root, Numbered("Ripple", k + 1), at, {length, 0.05f, 0.5f}, {Shade(env.ground, 1.07f), "sand"},
             ShapeKind::Box, {0, turn, 0});
    }
    // Dunes on the horizon, beyond the town.
    const Vec3 dunes[3] = {{-60, -1.5f, 100}, {10, -2, 110}, {75, -1.5f, 95}};
    for (int k = 0; k < 3; ++k)
        Part(root, Numbered("Dune", k + 1), dunes[k], {70, 9, 26}, {Shade(env.ground, 1.04f), "sand"},
             ShapeKind::Sphere);

    struct HouseAt {
        Vec3 at, size;
        bool beams;
    };
    // clang-format off
    const HouseAt houses[] = {
        {{33, 0, -30}, {8, 4.5f, 7}, false}, {{35, 0, -8}, {10, 6.5f, 8}, true}, {{32, 0, 16}, {7, 4, 6}, false},
        {{-33, 0, -22}, {8, 5, 7}, false},  {{-35, 0, 4}, {9, 7, 9}, true},     {{-32, 0, 28}, {7, 4, 6}, false},
        {{-10, 0, 50}, {10, 5, 8}, false},  {{13, 0, 54}, {8, 6.5f, 8}, false}, {{6, 0, -62}, {9, 5, 7}, false},
        // The next row out, seen between the first.
        {{-52, 0, -6}, {9, 5, 8}, false},   {{54, 0, 12}, {10, 5.5f, 8}, false}, {{-50, 0, 36}, {8, 4.5f, 7}, false},
    };
    // clang-format on
    int n = 0;
    for (const HouseAt& h : houses) {
        const Color wall = Shade(env.props, 0.92f + 0.04f * static_cast<float>(n % 4));
        House(root, Numbered("House", ++n), h.at, h.size, wall, h.beams);
    }

    const Vec3 palms[5] = {{27, 0, -19}, {-27, 0, -7}, {27.5f, 0, 25}, {-21, 0, 44}, {30, 0, 44}};
    for (int k = 0; k < 5; ++k)
        Palm(root, Numbered("Palm", k + 1), palms[k], 70.0f * static_cast<float>(k) + 20,
             6 + static_cast<float>(k % 3));

    // Crates by the houses and low mud walls along the street.
    const Look crate{{0.55f, 0.40f, 0.22f, 1}, "wood"};
    const Vec3 crates[5] = {
        {27, 0.5f, -36}, {28.2f, 0.5f, -35.2f}, {27.6f, 1.5f, -35.6f}, {-27, 0.5f, 14}, {-26.6f, 0.5f, 15.3f}};
    for (int k = 0; k < 5; ++k) Solid(root, Numbered("Crate", k + 1), crates[k], {1, 1, 1}, crate);
    const Look wall{Shade(env.props, 1.05f), "mudbrick"};
    Solid(root, "Wall1", {-26.5f, 0.7f, -36}, {0.6f, 1.4f, 10}, wall);
    Solid(root, "Wall2", {26.5f, 0.7f, 4}, {0.6f, 1.4f, 12}, wall);
    Solid(root, "Wall3", {-26.5f, 0.7f, 18}, {0.6f, 1.4f, 6}, wall);
}

// ---- harbour ----------------------------------------------------------------------------------------------

// The quay ends at x = 50, where the basin begins.
constexpr float kQuayEdge = 50;

// A shipping container, its doors at its +z end.
void Container(Ref<GameObject> parent, const std::string& name, Vec3 at, float yaw, Color color) {
    auto box = Group(parent, name, at, yaw);
    Solid(box, "Body", {0, 1.3f, 0}, {2.4f, 2.6f, 6}, {color, "container"});
    Part(box, "Doors", {0, 1.3f, 3.02f}, {2.3f, 2.45f, 0.06f}, {Shade(color, 0.8f), "metal"});
}

// A gantry crane by the quay's edge: four legs on sills, two girders, and a boom reaching out over the water
// with its machinery, cab and a spreader hanging from it. Its legs stand on the quay.
void Crane(Ref<GameObject> root, const std::string& name, Vec3 at) {
    auto crane = Group(root, name, at);
    const Look steel{{0.86f, 0.62f, 0.14f, 1}, "metal"};
    const Look dark{{0.22f, 0.22f, 0.24f, 1}, "metal"};
    int leg = 0;
    for (float x : {-4.0f, 4.0f})
        for (float z : {-4.0f, 4.0f}) Solid(crane, Numbered("Leg", ++leg), {x, 10, z}, {0.7f, 20, 0.7f}, steel);
    Solid(crane, "Sill1", {-4, 0.5f, 0}, {1, 1, 9.6f}, steel);
    Solid(crane, "Sill2", {4, 0.5f, 0}, {1, 1, 9.6f}, steel);
    Part(crane, "Girder1", {0, 20.4f, -4}, {9.4f, 1.2f, 0.9f}, steel);
    Part(crane, "Girder2", {0, 20.4f, 4}, {9.4f, 1.2f, 0.9f}, steel);
    Part(crane, "Boom", {6, 21.5f, 0}, {23.5f, 1, 1.8f}, steel);
    Part(crane, "Machinery", {-4.5f, 22.8f, 0}, {3.2f, 1.8f, 3}, {{0.45f, 0.45f, 0.46f, 1}, "concrete"});
    Part(crane, "Cab", {9, 19.8f, 0}, {2, 2, 2}, {{0.80f, 0.80f, 0.76f, 1}, "metal"});
    Part(crane, "Cable", {14, 16.5f, 0}, {0.08f, 9.5f, 0.08f}, dark);
    Part(crane, "Spreader", {14, 11.6f, 0}, {1.2f, 0.4f, 6}, dark);
}

void BuildHarbour(Ref<GameObject> root, const Environment& env) {
    Solid(root, "Quay", {-35, -0.5f, 0}, {170, 1, 240}, {env.ground, "concrete"});
    auto water = kit::CreateWaterZone("Water", {90, -2.5f, 0}, {80, 3, 240});
    water->SetParent(root);
    const Look sea{{0.12f, 0.28f, 0.38f, 1}, "water"};
    Part(root, "WaterSurface", {90, -1.2f, 0}, {80, 0.1f, 240}, sea);
    // The swell: long crests rolling in towards the quay, rising and falling.
    auto swell = GameObject::Create("Waves", root);
    auto waves = swell->AddComponent<game::Waves>();
    waves->from = 130;
    waves->to = kQuayEdge + 1;
    waves->speed = 1.2f;
    waves->rise = 0.06f;
    waves->period = 5;
    // Each crest a row of pieces along the whole basin, short enough for the window to draw as they are.
    const Look foam{{0.42f, 0.60f, 0.70f, 1}, "water"};
    for (int k = 0; k < 5; ++k) {
        auto crest = Group(swell, Numbered("Crest", k + 1), {130, -1.13f, 0});
        for (int piece = 0; piece < 4; ++piece)
            Part(crest, Numbered("Piece", piece + 1), {0, 0, -66 + 44.0f * static_cast<float>(piece)},
                 {0.7f, 0.05f, 23.5f}, foam);
    }
    // The edge's kerb stones, and the bollards ships tie up to.
    for (int k = 0; k < 10; ++k)
        Part(root, Numbered("QuayEdge", k + 1), {kQuayEdge - 0.45f, 0.09f, -108 + 24.0f * static_cast<float>(k)},
             {0.9f, 0.22f, 23.8f}, {{0.74f, 0.70f, 0.60f, 1}, "quay_edge"});
    for (int k = 0; k < 5; ++k)
        Part(root, Numbered("Bollard", k + 1), {kQuayEdge - 1.4f, 0.35f, -30 + 20.0f * static_cast<float>(k)},
             {0.5f, 0.7f, 0.5f}, {{0.16f, 0.16f, 0.18f, 1}, "metal"}, ShapeKind::Cylinder);

    const Color colours[5] = {env.props,
                              {0.16f, 0.32f, 0.55f, 1},
                              {0.22f, 0.45f, 0.28f, 1},
                              {0.80f, 0.45f, 0.15f, 1},
                              {0.70f, 0.70f, 0.66f, 1}};
    struct Stack {
        Vec3 at;
        float yaw;
        int high;
    };
    // clang-format off
    const Stack stacks[] = {
        {{30, 0, -30}, 0, 2},  {{33, 0, -30}, 0, 1}, {{31, 0, -12}, 0, 3},  {{39, 0, 8}, 0, 2},  {{30, 0, 20}, 90, 1},
        {{-30, 0, -26}, 0, 2}, {{-33, 0, -26}, 0, 1}, {{-31, 0, -2}, 0, 2}, {{-34, 0, 18}, 0, 3}, {{-29, 0, 33}, 0, 1},
        {{-12, 0, 46}, 90, 2}, {{-5.5f, 0, 46}, 90, 1}, {{10, 0, 47}, 90, 2},  {{-22, 0, 56}, 90, 2},
        {{18, 0, 58}, 90, 3},  {{30, 0, 58}, 90, 1},
    };
    // clang-format on
    int n = 0;
    for (const Stack& s : stacks)
        for (int level = 0; level < s.high; ++level, ++n)
            Container(root, Numbered("Container", n + 1), s.at + Vec3{0, 2.6f * static_cast<float>(level), 0}, s.yaw,
                      colours[(n * 3 + level) % 5]);

    Crane(root, "Crane1", {kQuayEdge - 6, 0, -8});
    Crane(root, "Crane2", {kQuayEdge - 6, 0, 44});
    // A shed across the yard, and a boat moored in the basin.
    const Look shed{{0.55f, 0.58f, 0.60f, 1}, "metal"};
    Solid(root, "Shed", {-46, 4.5f, 8}, {14, 9, 22}, shed);
    Part(root, "ShedRoof", {-46, 9.3f, 8}, {14.6f, 0.6f, 22.6f}, {Shade(shed.color, 0.7f), "metal"});
    Part(root, "ShedDoor", {-38.96f, 3, 8}, {0.1f, 6, 8}, {Shade(shed.color, 0.55f), "metal"});
    // Warehouses across the far end of the yard, their roller doors towards it.
    struct ShedAt {
        Vec3 at, size;
    };
    const ShedAt warehouses[3] = {{{-30, 0, 74}, {22, 10, 14}}, {{0, 0, 78}, {20, 12, 14}}, {{26, 0, 72}, {16, 9, 12}}};
    for (int k = 0; k < 3; ++k) {
        const Vec3 size = warehouses[k].size;
        auto house = Group(root, Numbered("Warehouse", k + 1), warehouses[k].at, FacingLanes(warehouses[k].at));
        const Look walls{Shade(shed.color, 0.9f + 0.08f * static_cast<float>(k)), "metal"};
        Solid(house, "Walls", {0, size.y / 2, 0}, size, walls);
        Part(house, "Roof", {0, size.y + 0.3f, 0}, {size.x + 0.6f, 0.6f, size.z + 0.6f},
             {Shade(shed.color, 0.7f), "metal"});
        Part(house, "Door", {0, size.y * 0.3f, size.z / 2 + 0.05f}, {size.x * 0.4f, size.y * 0.6f, 0.1f},
             {Shade(shed.color, 0.55f), "metal"});
    }
    auto boat = Group(root, "Boat", {66, -1, 24});
    Part(boat, "Hull", {0, 0.3f, 0}, {5, 2, 16}, {{0.62f, 0.16f, 0.14f, 1}, "metal"});
    Part(boat, "Deck", {0, 1.35f, 0}, {4.6f, 0.1f, 15.4f}, {{0.52f, 0.40f, 0.26f, 1}, "wood"});
    Part(boat, "Cabin", {0, 2.6f, -3}, {3.4f, 2.4f, 4.5f}, {{0.85f, 0.85f, 0.82f, 1}, "metal"});
}

// ---- forest -----------------------------------------------------------------------------------------------

// A broadleaf tree: a trunk and a crown of overlapping leaf balls, three for a full one and two for a
// slimmer one.
void Tree(Ref<GameObject> root, const std::string& name, Vec3 at, float height, Color leaves, bool full,
          Scatter& random) {
    auto tree = Group(root, name, at, random.Between(0, 360));
    Solid(tree, "Trunk", {0, height / 2, 0}, {0.7f, height, 0.7f}, {{0.36f, 0.26f, 0.17f, 1}, "bark"},
          ShapeKind::Cylinder);
    const float r = height * (full ? 0.45f : 0.36f);
    Part(tree, "Crown1", {0, height + r * 0.15f, 0}, {r * 2, r * 1.7f, r * 2}, {leaves, "leaves"}, ShapeKind::Sphere);
    Part(tree, "Crown2", {r * 0.6f, height - r * 0.35f, r * 0.3f}, {r * 1.5f, r * 1.3f, r * 1.5f},
         {Shade(leaves, 0.85f), "leaves"}, ShapeKind::Sphere);
    if (full)
        Part(tree, "Crown3", {-r * 0.55f, height - r * 0.25f, -r * 0.35f}, {r * 1.4f, r * 1.25f, r * 1.4f},
             {Shade(leaves, 1.1f), "leaves"}, ShapeKind::Sphere);
}

void BuildForest(Ref<GameObject> root, const Environment& env) {
    Solid(root, "Ground", {0, -0.5f, 0}, {240, 1, 240}, {env.ground, "grass"});
    Scatter random(23);
    const Color greens[3] = {{0.18f, 0.38f, 0.15f, 1}, {0.24f, 0.42f, 0.14f, 1}, {0.14f, 0.32f, 0.16f, 1}};
    int n = 0;
    for (const Vec3& at : SpotsOffLanes(random, 24, 3, 7, {-58, 0, -72}, {58, 0, 85})) {
        const float height = random.Between(4.5f, 7.5f);
        Tree(root, Numbered("Tree", n + 1), at, height, greens[n % 3], n % 2 == 0, random);
        ++n;
    }
    // The wood going on beyond, dark in the haze.
    const Vec3 beyond[6] = {{-95, 0, 40}, {-70, 0, 105}, {-15, 0, 118}, {45, 0, 112}, {95, 0, 70}, {100, 0, -20}};
    for (int k = 0; k < 6; ++k)
        Part(root, Numbered("Woods", k + 1), beyond[k] + Vec3{0, 5, 0}, {60, 22, 30},
             {{0.10f, 0.24f, 0.11f, 1}, "leaves"}, ShapeKind::Sphere, {0, random.Between(-30, 30), 0});
    const Look rock{{0.47f, 0.47f, 0.45f, 1}, "rock"};
    n = 0;
    for (const Vec3& at : SpotsOffLanes(random, 6, 3, 6, {-40, 0, -60}, {40, 0, 70})) {
        const float s = random.Between(1.2f, 2.6f);
        // The turn is drawn before the shade, as the forest has always been laid out.
        const Vec3 turn{random.Between(-10, 10), random.Between(0, 180), random.Between(-10, 10)};
        const float shade = random.Between(0.85f, 1.1f);
        Solid(root, Numbered("Rock", ++n), at + Vec3{0, s * 0.25f, 0}, {s * 1.4f, s * 0.9f, s * 1.1f},
              {Shade(rock.color, shade), rock.material}, ShapeKind::Sphere, turn);
    }
    // Bushes along the edges of the clearing.
    n = 0;
    for (const Vec3& at : SpotsOffLanes(random, 4, 1, 5, {-32, 0, -56}, {32, 0, 44})) {
        const float s = random.Between(1.2f, 2);
        // Each bush takes the green of the one numbered before it.
        const Color green = greens[n % 3];
        Part(root, Numbered("Bush", ++n), at + Vec3{0, s * 0.3f, 0}, {s * 1.3f, s, s * 1.3f},
             {Shade(green, 1.15f), "leaves"}, ShapeKind::Sphere);
    }
    const Look log{env.props, "bark"};
    Solid(root, "Log1", {-28, 0.4f, 8}, {0.8f, 7, 0.8f}, log, ShapeKind::Cylinder, {0, 20, 90});
    Solid(root, "Log2", {29, 0.4f, -24}, {0.7f, 6, 0.7f}, log, ShapeKind::Cylinder, {0, -35, 90});
}

// ---- snow base --------------------------------------------------------------------------------------------

// A spruce: a short trunk under tiers of needles narrowing to a tip.
void Pine(Ref<GameObject> root, const std::string& name, Vec3 at, float height) {
    auto pine = Group(root, name, at);
    Solid(pine, "Trunk", {0, height * 0.15f, 0}, {0.45f, height * 0.3f, 0.45f}, {{0.30f, 0.22f, 0.16f, 1}, "bark"},
          ShapeKind::Cylinder);
    const Look needles{{0.15f, 0.29f, 0.22f, 1}, "pine"};
    // Broad flat tiers overlapping, each narrower than the one below, so that the outline tapers as a cone.
    const float base = height * 0.15f;
    for (int i = 0; i < 3; ++i) {
        const float k = static_cast<float>(i);
        const float width = height * (0.62f - 0.17f * k);
        Part(pine, Numbered("Tier", i + 1), {0, base + height * (0.13f + 0.2f * k), 0}, {width, height * 0.26f, width},
             {Shade(needles.color, 1 + 0.08f * k), needles.material}, ShapeKind::Sphere);
    }
    Part(pine, "Tip", {0, base + height * 0.68f, 0}, {height * 0.18f, height * 0.3f, height * 0.18f}, needles,
         ShapeKind::Sphere);
}

// A hut of the base: metal walls, a roof under snow, a door facing the lanes.
void Hut(Ref<GameObject> root, const std::string& name, Vec3 at, Color walls) {
    auto hut = Group(root, name, at, FacingLanes(at));
    Solid(hut, "Walls", {0, 1.6f, 0}, {7, 3.2f, 5}, {walls, "metal"});
    Part(hut, "Roof", {0, 3.4f, 0}, {7.6f, 0.45f, 5.6f}, {{0.90f, 0.92f, 0.96f, 1}, "snow"});
    Part(hut, "Door", {-1.5f, 1.05f, 2.54f}, {1.2f, 2.1f, 0.1f}, {Shade(walls, 0.5f), "metal"});
    Part(hut, "Window", {1.6f, 1.9f, 2.54f}, {1.4f, 0.8f, 0.1f}, {{0.55f, 0.68f, 0.78f, 1}, "ice"});
}

// A lookout on four legs: a platform, a wooden cabin and a roof under snow.
void Watchtower(Ref<GameObject> root, const std::string& name, Vec3 at) {
    auto tower = Group(root, name, at, FacingLanes(at));
    const Look timber{{0.40f, 0.30f, 0.20f, 1}, "wood"};
    int leg = 0;
    for (float x : {-1.5f, 1.5f})
        for (float z : {-1.5f, 1.5f}) Solid(tower, Numbered("Leg", ++leg), {x, 3, z}, {0.3f, 6, 0.3f}, timber);
    Part(tower, "Platform", {0, 6.15f, 0}, {4, 0.3f, 4}, timber);
    Part(tower, "Cabin", {0, 7.2f, 0}, {3.4f, 1.8f, 3.4f}, {Shade(timber.color, 1.15f), "wood"});
    Part(tower, "Roof", {0, 8.3f, 0}, {4.2f, 0.35f, 4.2f}, {{0.90f, 0.92f, 0.96f, 1}, "snow"});
}

void BuildSnow(Ref<GameObject> root, const Environment& env) {
    Solid(root, "Ground", {0, -0.5f, 0}, {240, 1, 240}, {env.ground, "snow"});
    Scatter random(37);
    int n = 0;
    for (const Vec3& at : SpotsOffLanes(random, 16, 2.5f, 7, {-65, 0, -70}, {65, 0, 95}))
        Pine(root, Numbered("Pine", ++n), at, random.Between(6, 10));
    // Drifts: long low banks of the wind's snow, some across the lanes underfoot.
    const Look drift{{0.91f, 0.93f, 0.98f, 1}, "snow"};
    n = 0;
    for (int k = 0; k < 8; ++k) {
        const Vec3 at{random.Between(-45, 45), -0.2f, random.Between(-60, 80)};
        // Each drift's turn is drawn before its size, as the base has always been laid out.
        const float turn = random.Between(0, 180);
        const Vec3 size{random.Between(6, 10), random.Between(0.7f, 1.2f), random.Between(4, 6)};
        Part(root, Numbered("Drift", ++n), at, size, drift, ShapeKind::Sphere, {0, turn, 0});
    }
    const Look ice{{0.70f, 0.81f, 0.90f, 1}, "ice"};
    Part(root, "Ice1", {-12, 0.02f, -18}, {7, 0.04f, 4}, ice);
    Part(root, "Ice2", {14, 0.02f, 14}, {5, 0.04f, 6}, ice);
    Part(root, "Ice3", {-3, 0.02f, 34}, {8, 0.04f, 3}, ice);
    const Vec3 huts[4] = {{-31, 0, -24}, {31, 0, -4}, {-31, 0, 22}, {12, 0, 46}};
    for (int k = 0; k < 4; ++k)
        Hut(root, Numbered("Hut", k + 1), huts[k], Shade(env.props, 0.9f + 0.1f * static_cast<float>(k % 2)));
    // Fuel drums by the huts and the base's radio mast.
    const Look drum{{0.62f, 0.20f, 0.14f, 1}, "metal"};
    const Vec3 drums[4] = {{27, 0.6f, -12}, {27.9f, 0.6f, -11.6f}, {-27, 0.6f, 12}, {-27.8f, 0.6f, 12.7f}};
    for (int k = 0; k < 4; ++k)
        Solid(root, Numbered("Drum", k + 1), drums[k], {0.8f, 1.2f, 0.8f}, drum, ShapeKind::Cylinder);
    Solid(root, "Mast", {36, 9, 30}, {0.4f, 18, 0.4f}, {{0.55f, 0.55f, 0.58f, 1}, "metal"});
    Part(root, "MastLight", {36, 18.2f, 30}, {0.5f, 0.4f, 0.5f}, {{1, 0.25f, 0.2f, 1}, "", true});
    Watchtower(root, "Watchtower1", {-30, 0, 42});
    Watchtower(root, "Watchtower2", {30, 0, -50});
    // Rocks the wind has swept bare, dark against the snow.
    const Look rock{{0.40f, 0.41f, 0.43f, 1}, "rock"};
    const Vec3 rocks[3] = {{-27, 0.4f, -40}, {28, 0.5f, 20}, {-34, 0.5f, 4}};
    for (int k = 0; k < 3; ++k)
        Solid(root, Numbered("Rock", k + 1), rocks[k], {2.6f, 1.4f, 2}, rock, ShapeKind::Sphere,
              {0, 50.0f * static_cast<float>(k), 8});
}

// ---- city at night ----------------------------------------------------------------------------------------

// A block of flats: a facade, a roof edge, and bands of lit windows on the front, some floors dark.
void Building(Ref<GameObject> root, const std::string& name, Vec3 at, Vec3 size, const Look& facade, Scatter& random) {
    auto block = Group(root, name, at, FacingLanes(at));
    const float w = size.x, h = size.y, d = size.z;
    Solid(block, "Block", {0, h / 2, 0}, size, facade);
    Part(block, "Roof", {0, h + 0.25f, 0}, {w + 0.4f, 0.5f, d + 0.4f}, {Shade(facade.color, 0.7f), "concrete"});
    const Color warm{1.0f, 0.84f, 0.52f, 1}, cool{0.78f, 0.86f, 1.0f, 1};
    int lit = 0;
    for (float y = 3; y < h - 2 && lit < 3; y += 3.2f) {
        if (random.Between(0, 1) < 0.3f) continue;  // a dark floor
        const Color c = random.Between(0, 1) < 0.7f ? warm : cool;
        Part(block, Numbered("Windows", ++lit), {0, y, d / 2 + 0.04f}, {w - 1.6f, 1.3f, 0.1f},
             {Shade(c, random.Between(0.8f, 1)), "windows_lit", true});
    }
}

// A street lamp: a pole, an arm reaching over the street, and the lamp head that shines.
void Lamp(Ref<GameObject> root, const std::string& name, Vec3 at) {
    auto lamp = Group(root, name, at, FacingLanes(at));
    const Look pole{{0.20f, 0.20f, 0.22f, 1}, "metal"};
    Solid(lamp, "Pole", {0, 3, 0}, {0.2f, 6, 0.2f}, pole, ShapeKind::Cylinder);
    Part(lamp, "Arm", {0, 5.9f, 0.8f}, {0.12f, 0.12f, 1.7f}, pole);
    Part(lamp, "Head", {0, 5.75f, 1.5f}, {0.45f, 0.2f, 0.8f}, {{1, 0.9f, 0.64f, 1}, "", true});
}

void BuildNightCity(Ref<GameObject> root, const Environment& env) {
    Solid(root, "Ground", {0, -0.5f, 0}, {240, 1, 240}, {env.ground, "asphalt"});
    Scatter random(53);
    // Markings: a dashed centre line, edge lines and a crossing, painted on the road.
    const Look paint{{0.78f, 0.76f, 0.66f, 1}, "road_marking"};
    int n = 0;
    for (int k = 0; k < 10; ++k)
        Part(root, Numbered("Marking", ++n), {0, 0.012f, -52 + 9.0f * static_cast<float>(k)}, {0.25f, 0.02f, 3.5f},
             paint);
    for (float x : {-20.0f, 20.0f})
        for (int k = 0; k < 4; ++k)
            Part(root, Numbered("Marking", ++n), {x, 0.012f, -48 + 24.0f * static_cast<float>(k)}, {0.2f, 0.02f, 23.5f},
                 paint);
    for (int k = 0; k < 6; ++k)
        Part(root, Numbered("Marking", ++n), {-7.5f + 3.0f * static_cast<float>(k), 0.012f, 20}, {1.2f, 0.02f, 4},
             paint);
    // Pavements in front of the buildings.
    const Look pavement{{0.30f, 0.30f, 0.32f, 1}, "concrete"};
    n = 0;
    for (float x : {-28.0f, 28.0f})
        for (int k = 0; k < 4; ++k)
            Part(root, Numbered("Pavement", ++n), {x, 0.07f, -48 + 24.0f * static_cast<float>(k)}, {8, 0.14f, 23.8f},
                 pavement);

    const Color facades[4] = {env.props, {0.34f, 0.28f, 0.26f, 1}, {0.26f, 0.28f, 0.30f, 1}, {0.36f, 0.34f, 0.30f, 1}};
    struct BlockAt {
        Vec3 at, size;
    };
    // clang-format off
    const BlockAt blocks[] = {
        {{39, 0, -44}, {14, 16, 12}}, {{39, 0, -27}, {15, 22, 12}}, {{40, 0, -9}, {16, 14, 14}},
        {{39, 0, 9}, {15, 20, 12}},   {{39, 0, 27}, {14, 24, 12}},
        {{-39, 0, -40}, {18, 20, 12}}, {{-40, 0, -19}, {16, 15, 14}}, {{-39, 0, 1}, {18, 23, 12}},
        {{-39, 0, 22}, {16, 18, 12}},
        {{-14, 0, 52}, {18, 22, 12}}, {{8, 0, 54}, {16, 17, 14}},  {{26, 0, 50}, {10, 13, 10}},
        {{-30, 0, 95}, {22, 24, 12}}, {{2, 0, 100}, {22, 20, 12}}, {{34, 0, 92}, {20, 24, 12}},
    };
    // clang-format on
    n = 0;
    for (const BlockAt& b : blocks) {
        // One block in four of brick, the rest rendered.
        Building(root, Numbered("Building", n + 1), b.at, b.size, {facades[n % 4], n % 4 == 1 ? "brick" : "building"},
                 random);
        ++n;
    }
    const Vec3 lamps[8] = {{24.5f, 0, -40},  {24.5f, 0, -20},  {24.5f, 0, 0},   {24.5f, 0, 20},
                           {-24.5f, 0, -30}, {-24.5f, 0, -10}, {-24.5f, 0, 10}, {-24.5f, 0, 30}};
    for (int k = 0; k < 8; ++k) Lamp(root, Numbered("Lamp", k + 1), lamps[k]);
}

}  // namespace

Ref<GameObject> BuildEnvironment(std::size_t e) {
    if (e >= kEnvironments.size()) {
        Log::Write("Environment " + std::to_string(e) + " is outside 0.." + std::to_string(kEnvironments.size() - 1) +
                   "; building the first");
        e = 0;
    }
    const Environment& env = kEnvironments[e];
    auto root = GameObject::Create(std::string("Env") + env.name);
    switch (e) {
        case 0: BuildDesert(root, env); break;
        case 1: BuildHarbour(root, env); break;
        case 2: BuildForest(root, env); break;
        case 3: BuildSnow(root, env); break;
        default: BuildNightCity(root, env); break;
    }
    // The harbour walks on its quay; every other place on its ground.
    if (auto ground = root->FindChild(env.water ? "Quay" : "Ground")) EnvironmentSounds(*root, *ground, e);
    return root;
}

}  // namespace drev::scenes
