#include "scenes/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "scenes/GamePlayLevels.h"
#include "scenes/Layout.h"

namespace drev::scenes {

namespace {

// The straight ways a player takes first: from the start to the objective and to the charge, and from the
// charge to its site. They stay open, so a level's goal is never walled off from where the player stands.
struct Way {
    Vec3 from, to;
};
constexpr Way kWays[] = {{kPlayerStart, kObjective}, {kPlayerStart, kBombPickup}, {kBombPickup, kBombSite}};
constexpr float kWayHalfWidth = 1.5f;

// Room between two pieces of cover, and between cover and an enemy: a player or a soldier passes.
constexpr float kPassage = 2;
constexpr float kEnemyRoom = 1.5f;
constexpr float kEnemiesApart = 4;
// Inside the lanes by this much, so that nothing leans into an environment's props.
constexpr float kLaneMargin = 1;

constexpr ClearSpot kClear[] = {
    {kPlayerStart, 8},   {kObjective, 5},
    {kBombSite, 9},  // the site, its debris behind it and the blast's edge in front
    {kGate, 9},      // the gate, its sensor and where it slides to
    {{0, 0, -20}, 2.5f},
};

// How far (x, z) lies outside a piece's footprint (0 inside).
float Outside(const CoverPiece& p, float x, float z) {
    const float dx = std::max(std::fabs(x - p.centre.x) - p.size.x / 2, 0.0f);
    const float dz = std::max(std::fabs(z - p.centre.z) - p.size.z / 2, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// The gap between two footprints (negative when they overlap).
float Gap(const CoverPiece& a, const CoverPiece& b) {
    const float gx = std::fabs(a.centre.x - b.centre.x) - (a.size.x + b.size.x) / 2;
    const float gz = std::fabs(a.centre.z - b.centre.z) - (a.size.z + b.size.z) / 2;
    if (gx > 0 && gz > 0) return std::sqrt(gx * gx + gz * gz);
    return std::max(gx, gz);
}

bool OnWay(const CoverPiece& p) {
    for (const Way& w : kWays) {
        const Vec3 d = w.to - w.from;
        const float length = std::sqrt(d.x * d.x + d.z * d.z);
        const int steps = static_cast<int>(length / 0.5f) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            if (Outside(p, w.from.x + d.x * t, w.from.z + d.z * t) < kWayHalfWidth) return true;
        }
    }
    return false;
}

bool Fits(const CoverPiece& p, const LevelLayout& layout) {
    if (std::fabs(p.centre.x) + p.size.x / 2 > kLaneHalfWidth - kLaneMargin) return false;
    if (p.centre.z - p.size.z / 2 < kOpenUntilZ || p.centre.z + p.size.z / 2 > kLaneFar - kLaneMargin) return false;
    for (const ClearSpot& c : kClear)
        if (Outside(p, c.at.x, c.at.z) < c.radius) return false;
    for (const CoverPiece& q : layout.cover)
        if (Gap(p, q) < kPassage) return false;
    for (const Vec3& e : layout.enemies)
        if (Outside(p, e.x, e.z) < kEnemyRoom) return false;
    return !OnWay(p);
}

bool EnemyFits(Vec3 at, const LevelLayout& layout) {
    for (const ClearSpot& c : kClear) {
        const float dx = at.x - c.at.x, dz = at.z - c.at.z;
        if (std::sqrt(dx * dx + dz * dz) < c.radius) return false;
    }
    for (const Vec3& e : layout.enemies)
        if ((e - at).magnitude() < kEnemiesApart) return false;
    return true;
}

// Where the levels' enemies stood before each level had a layout of its own: spread across the lanes. What a
// level falls back on should its own draw find no room.
Vec3 RowSpot(int k, int count, int index) {
    const float x = -20.0f + 40.0f * (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
    const float z = 12.0f + static_cast<float>((k * 7 + index * 3) % 16);
    return {x, 0, z};
}

LevelLayout Tutorial() {
    LevelLayout t;
    t.cover = {{{-6, 1, -8}, {5, 2, 1}}, {{7, 1, 2}, {5, 2, 1}}};
    t.enemies = {RowSpot(0, 1, 0)};
    return t;
}

// Each mode's levels their own run of numbers.
std::uint32_t SeedOf(int mode, int level) {
    return static_cast<std::uint32_t>(mode) * 0x9E3779B9u ^ static_cast<std::uint32_t>(level) * 0x85EBCA6Bu;
}

struct CoverLook {
    Color color;
    const char* material;
};

CoverLook LookOf(int environment) {
    static constexpr const char* kMaterials[] = {"mudbrick", "concrete", "wood", "metal", "concrete"};
    if (environment < 0 || environment >= static_cast<int>(kEnvironments.size()))
        return {{0.55f, 0.55f, 0.52f, 1}, "concrete"};
    const auto e = static_cast<std::size_t>(environment);
    return {kEnvironments[e].accent, kMaterials[e]};
}

}  // namespace

std::span<const ClearSpot> KeptClear() { return kClear; }

std::uint32_t LevelRandom::Next() {
    state_ += 0x9E3779B9u;
    std::uint32_t z = state_;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

float LevelRandom::Between(float lo, float hi) {
    const auto steps = static_cast<std::uint32_t>((hi - lo) * 4);
    if (steps == 0) return lo;
    return lo + static_cast<float>(Next() % steps) / 4;
}

LevelLayout LayOutLevel(int mode, int level, int enemies) {
    if (mode == 1 && level == 1) return Tutorial();
    LevelRandom random(SeedOf(mode, level));
    LevelLayout layout;
    for (int k = 0; k < enemies; ++k) {
        Vec3 spot = RowSpot(k, enemies, level - 1);
        for (int tries = 0; tries < 200; ++tries) {
            const Vec3 p{random.Between(-20, 20), 0, random.Between(kEnemiesFromZ, kEnemiesToZ)};
            if (EnemyFits(p, layout)) {
                spot = p;
                break;
            }
        }
        layout.enemies.push_back(spot);
    }
    // Most soldiers have something low beside them to duck behind, a step to one side and towards the player.
    for (const Vec3& e : layout.enemies) {
        if (random.Next() % 3 == 0) continue;
        for (int tries = 0; tries < 6; ++tries) {
            const Vec3 size{random.Between(2, 3.5f), random.Between(1.25f, 2), random.Between(0.75f, 1.25f)};
            const float side = random.Next() % 2 == 0 ? -1.0f : 1.0f;
            const CoverPiece piece{{e.x + side * (size.x / 2 + random.Between(1.5f, 2.25f)), size.y / 2,
                                    e.z - random.Between(0.5f, 1.5f)},
                                   size};
            if (Fits(piece, layout)) {
                layout.cover.push_back(piece);
                break;
            }
        }
    }
    // Then walls and blocks across the field, some along the way and some across it.
    const int free = 5 + static_cast<int>(random.Next() % 4);
    for (int placed = 0, tries = 0; placed < free && tries < 300; ++tries) {
        Vec3 size{random.Between(2, 6), random.Between(1.25f, 2.5f), random.Between(0.75f, 1.5f)};
        if (random.Next() % 2 == 0) std::swap(size.x, size.z);
        const CoverPiece piece{{random.Between(-20, 20), size.y / 2, random.Between(-22, 34)}, size};
        if (!Fits(piece, layout)) continue;
        layout.cover.push_back(piece);
        ++placed;
    }
    return layout;
}

void BuildCover(Ref<GameObject> level, const LevelLayout& layout, int environment) {
    const CoverLook look = LookOf(environment);
    auto group = GameObject::Create("Cover", level);
    int k = 0;
    for (const CoverPiece& p : layout.cover) {
        auto block = Shaped(group, "Cover" + std::to_string(++k), p.centre, p.size, ShapeKind::Box, look.color);
        block->GetComponent<Shape>()->material = look.material;
        block->AddComponent<BoxCollider>();
    }
}

}  // namespace drev::scenes
