#include "gpu/Materials.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace drev::gpu {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// A fixed random value in [0, 1) per lattice point.
float Rand(int x, int y, std::uint32_t seed) { return static_cast<float>(Hash(x, y, seed) & 0xffffff) / 16777216.0f; }

int Wrap(int i, int n) { return ((i % n) + n) % n; }

// Smooth lattice noise in [0, 1] over the picture's unit square, `cx` × `cy` cells across it, so that it tiles.
float Value(float x, float y, int cx, int cy, std::uint32_t seed) {
    const float fx = x * static_cast<float>(cx), fy = y * static_cast<float>(cy);
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) { return Rand(Wrap(ix + i, cx), Wrap(iy + j, cy), seed); };
    const float a = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
    const float b = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
    return a + (b - a) * ty;
}

// Octaves of lattice noise, each twice as fine and half as strong, in [0, 1].
float Fbm(float x, float y, int cells, int octaves, std::uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Value(x, y, cells << o, cells << o, seed + static_cast<std::uint32_t>(o) * 101u);
        weight += amplitude;
        amplitude *= 0.5f;
    }
    return sum / weight;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct Rgba {
    float r, g, b, a = 1;
};
Rgba Grey(float v) { return {v, v, v, 1}; }
Rgba Scale(Rgba c, float v) { return {c.r * v, c.g * v, c.b * v, c.a}; }
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Courses of bricks in running bond: the mortar's share at this point (0 on a brick, 1 in a joint), and
// a fixed random value per brick.
struct BrickAt {
    float mortar, tone;
};
BrickAt Bricks(float x, float y, int columns, int rows, float joint, std::uint32_t seed) {
    const float fy = y * static_cast<float>(rows);
    const int row = static_cast<int>(std::floor(fy));
    const float fx = x * static_cast<float>(columns) + (row % 2 ? 0.5f : 0.0f);
    const int column = static_cast<int>(std::floor(fx));
    const float lx = fx - static_cast<float>(column), ly = fy - static_cast<float>(row);
    // The joint's width in the picture's pixels, the same across and along.
    const float jx = joint * static_cast<float>(columns) / kMaterialSide,
                jy = joint * static_cast<float>(rows) / kMaterialSide;
    const float edge = std::min({lx / jx, (1 - lx) / jx, ly / jy, (1 - ly) / jy});
    return {1 - Smooth(0.5f, 1.0f, edge), Rand(Wrap(column, columns), row, seed)};
}

// A grid of windows, `columns` × `rows` to the picture: whether the point is on a window's glass, how far
// down its pane (0 top, 1 bottom), and a fixed random value per window.
struct WindowAt {
    bool glass, frame;
    float down, tone;
};
WindowAt Windows(float x, float y, int columns, int rows, std::uint32_t seed) {
    const float fx = x * static_cast<float>(columns), fy = y * static_cast<float>(rows);
    const int cx = static_cast<int>(std::floor(fx)), cy = static_cast<int>(std::floor(fy));
    const float lx = fx - static_cast<float>(cx), ly = fy - static_cast<float>(cy);
    const bool inside = lx > 0.22f && lx < 0.78f && ly > 0.28f && ly < 0.8f;
    const bool frame = !inside && lx > 0.18f && lx < 0.82f && ly > 0.24f && ly < 0.84f;
    return {inside, frame, (0.8f - ly) / 0.52f, Rand(cx, cy, seed)};
}

// asphalt: a fine grain of stones in patches worn lighter and darker
Rgba Asphalt(float x, float y, float) {
    const float grain = Rand(static_cast<int>(x * kMaterialSide), static_cast<int>(y * kMaterialSide), 31);
    const float patches = Fbm(x, y, 4, 4, 32);
    return Grey(0.62f + 0.22f * grain * grain + 0.16f * (patches - 0.5f));
}

// sand: wind ripples across it, bent by slow noise, over a fine grain
Rgba Sand(float x, float y, float grain) {
    const float warp = Value(x, y, 3, 3, 11) * 2.0f;
    const float ripple = 0.5f + 0.5f * std::sin(kTau * (y * 9 + x * 2 + warp));
    const float dunes = Fbm(x, y, 2, 3, 12);
    const float v = 0.8f + 0.1f * std::pow(ripple, 3.0f) + 0.1f * (dunes - 0.5f) + 0.06f * (grain - 0.5f);
    return {v, v * 0.97f, v * 0.92f, 1};
}

// mudbrick: courses of rough sun-dried bricks in a pale mud mortar
Rgba Mudbrick(float x, float y, float grain) {
    const BrickAt b = Bricks(x, y, 4, 8, 2.5f, 21);
    const float rough = Fbm(x, y, 8, 4, 22);
    const float brick = 0.72f + 0.14f * b.tone + 0.14f * (rough - 0.5f) + 0.05f * (grain - 0.5f);
    return Grey(brick + (0.93f - brick) * b.mortar);
}

// plaster: soft blotches and a few weathered stains
Rgba Plaster(float x, float y, float grain) {
    const float soft = Fbm(x, y, 4, 5, 41);
    const float stain = Smooth(0.58f, 0.75f, Fbm(x, y, 2, 3, 42));
    return Grey(0.88f + 0.08f * (soft - 0.5f) - 0.12f * stain + 0.03f * (grain - 0.5f));
}

// Planks with grain along them and dark seams between (wood), or one plank (a gun's stock).
Rgba Planks(float x, float y, float grain, bool stock) {
    const int planks = stock ? 1 : 4;
    const float fx = x * static_cast<float>(planks);
    const int plank = static_cast<int>(fx);
    const float warp = Value(x, y, 4, 2, 51 + static_cast<std::uint32_t>(plank)) * 3;
    const float lines = 0.5f + 0.5f * std::sin(kTau * (x * (stock ? 10.0f : 24.0f) + warp));
    const float tone = 0.8f + 0.15f * Rand(plank, 0, 52);
    const float lx = fx - static_cast<float>(plank);
    const float seam = stock ? 0.0f : 1 - Smooth(0.0f, 0.03f, std::min(lx, 1 - lx));
    const float v = tone - 0.18f * std::pow(lines, 4.0f) + 0.04f * (grain - 0.5f);
    return Scale({1, 0.93f, 0.84f, 1}, v * (1 - 0.5f * seam));
}

// wood: planks with grain along them and dark seams between
Rgba Wood(float x, float y, float grain) { return Planks(x, y, grain, false); }

// stock wood: a gun's stock, one plank
Rgba StockWood(float x, float y, float grain) { return Planks(x, y, grain, true); }

// palm bark: rings of old leaf bases, each rounded and offset from the last
Rgba PalmBark(float x, float y, float grain) {
    const float fy = y * 8;
    const int ring = static_cast<int>(fy);
    const float ly = fy - static_cast<float>(ring);
    const float fx = x * 6 + (ring % 2 ? 0.5f : 0.0f);
    const float lx = fx - std::floor(fx);
    const float bump = std::sin(std::numbers::pi_v<float> * ly) * (0.75f + 0.25f * std::sin(kTau * lx));
    const float v = 0.55f + 0.4f * bump + 0.08f * (Fbm(x, y, 8, 3, 61) - 0.5f) + 0.05f * (grain - 0.5f);
    return Scale({1, 0.94f, 0.85f, 1}, v);
}

// palm leaf: slanted leaflets with a light midrib and dark gaps between them
Rgba PalmLeaf(float x, float y, float grain) {
    const float s = x * 8 + y * 8;
    const float l = s - std::floor(s);
    const float leaflet = std::sin(std::numbers::pi_v<float> * l);
    const float rib = 1 - Smooth(0.0f, 0.06f, std::fabs(l - 0.5f));
    const float v = 0.45f + 0.45f * leaflet + 0.15f * rib + 0.05f * (grain - 0.5f);
    return Grey(std::min(v, 1.0f));
}

// concrete: slabs with joints, pores and a few stains
Rgba Concrete(float x, float y, float grain) {
    const float soft = Fbm(x, y, 4, 5, 71);
    const float stain = Smooth(0.6f, 0.78f, Fbm(x, y, 2, 3, 72));
    const float jx = std::fabs(x * 2 - std::round(x * 2)), jy = std::fabs(y * 2 - std::round(y * 2));
    const float joint = 1 - Smooth(0.003f, 0.009f, std::min(jx, jy));
    const float pore = grain > 0.97f ? 0.15f : 0.0f;
    return Grey((0.84f + 0.1f * (soft - 0.5f) - 0.1f * stain - pore) * (1 - 0.25f * joint));
}

// quay edge: yellow and black hazard stripes, worn through to concrete in places
Rgba QuayEdge(float x, float y, float grain) {
    const float s = (x + y) * 4;
    const bool yellow = s - std::floor(s) < 0.5f;
    const Rgba paint = yellow ? Rgba{0.98f, 0.8f, 0.12f, 1} : Rgba{0.12f, 0.12f, 0.12f, 1};
    const float wear = Smooth(0.6f, 0.7f, Fbm(x, y, 8, 4, 81) + 0.1f * (grain - 0.5f));
    return Mix(paint, Grey(0.62f + 0.1f * grain), wear);
}

// container: corrugated painted steel, ribs up its side, with rust along the wear
Rgba Container(float x, float y, float grain) {
    const float rib = 0.5f + 0.5f * std::cos(kTau * x * 16);
    const float v = 0.72f + 0.26f * rib + 0.03f * (grain - 0.5f);
    const float rust = Smooth(0.64f, 0.74f, Fbm(x, y, 8, 4, 91));
    return Mix(Grey(v), Rgba{0.55f * v, 0.36f * v, 0.22f * v, 1}, rust);
}

// metal: brushed streaks along it, panel seams and rivets at the edges
Rgba Metal(float x, float y, float grain) {
    const float streak = Value(x, y, 2, 64, 101);
    const float jx = std::min(x, 1 - x) * kMaterialSide, jy = std::min(y, 1 - y) * kMaterialSide;
    const float seam = jx < 1.5f || jy < 1.5f ? 0.55f : 1.0f;
    const float fx = x * 8 - std::floor(x * 8);
    const bool rivet = jy > 3 && jy < 6 && std::fabs(fx - 0.5f) < 0.03f;
    const float v = (0.8f + 0.12f * (streak - 0.5f) + 0.04f * (grain - 0.5f)) * seam;
    return Grey(rivet ? 0.97f : v);
}

// water: broad swell and small bright ripples
Rgba Water(float x, float y, float) {
    const float swell = Fbm(x, y, 3, 4, 111);
    const float ripple = Fbm(x, y, 8, 3, 112);
    const float v = 0.78f + 0.16f * (swell - 0.5f) + 0.22f * std::pow(ripple, 4.0f);
    return {v * 0.92f, v * 0.97f, std::min(v * 1.05f, 1.0f), 1};
}

// grass: tufts of blades, in patches lighter and drier (the same every way, as it lies flat)
Rgba Grass(float x, float y, float grain) {
    const float blades = 0.6f * Value(x, y, 64, 64, 121) + 0.4f * Value(x, y, 32, 32, 123);
    const float patches = Fbm(x, y, 3, 3, 122);
    const float v = 0.6f + 0.3f * blades + 0.15f * (patches - 0.5f) + 0.06f * (grain - 0.5f);
    return {v * (0.95f + 0.15f * patches), v, v * 0.85f, 1};
}

// bark: ridges up the trunk split by dark fissures
Rgba Bark(float x, float y, float grain) {
    // Noise that changes fast across the trunk and slowly up it: its mid-level lines run up it.
    const float n = Value(x, y, 14, 2, 131) * 0.65f + Value(x, y, 28, 4, 132) * 0.35f;
    const float fissure = Smooth(0.03f, 0.2f, std::fabs(n - 0.5f));
    const float v = 0.42f + 0.5f * fissure + 0.06f * (grain - 0.5f);
    return Scale({1, 0.93f, 0.86f, 1}, v);
}

// leaves: clumps of foliage, dark between and bright at their tips
Rgba Leaves(float x, float y, float grain) {
    const float clumps = Fbm(x, y, 8, 4, 141);
    const float tips = grain > 0.9f ? 0.12f : 0.0f;
    return Grey(std::min(0.4f + 0.6f * Smooth(0.3f, 0.75f, clumps) + tips, 1.0f));
}

// rock: rough faces, cracks and faint strata
Rgba Rock(float x, float y, float grain) {
    const float faces = Fbm(x, y, 4, 6, 151);
    const float crack = 1 - Smooth(0.0f, 0.04f, std::fabs(Value(x, y, 6, 6, 152) - 0.5f));
    const float strata = 0.04f * std::sin(kTau * (y * 5 + faces));
    return Grey(0.78f + 0.2f * (faces - 0.5f) + strata - 0.3f * crack + 0.05f * (grain - 0.5f));
}

// snow: soft drifts shaded blue in their hollows, a few glints
Rgba Snow(float x, float y, float grain) {
    const float drift = Fbm(x, y, 3, 5, 161);
    // Darker than white: lit from above, a white surface would burn out to the plain white it must not be.
    const float v = 0.7f + 0.1f * (drift - 0.5f) + 0.03f * (grain - 0.5f);
    const float hollow = Smooth(0.55f, 0.3f, drift);
    if (grain > 0.994f) return Grey(0.95f);
    return {v - 0.08f * hollow, v - 0.04f * hollow, v + 0.03f, 1};
}

// pine: dense needles slanting down, dark between the boughs
Rgba Pine(float x, float y, float grain) {
    const float needles = Value(x + y, y, 48, 8, 171);
    const float boughs = Fbm(x, y, 4, 3, 172);
    return Grey(0.4f + 0.35f * needles + 0.3f * Smooth(0.3f, 0.7f, boughs) + 0.05f * (grain - 0.5f));
}

// ice: clear blue depth with pale cracks across it
Rgba Ice(float x, float y, float) {
    const float depth = Fbm(x, y, 3, 4, 181);
    const float crack = 1 - Smooth(0.0f, 0.025f, std::fabs(Value(x, y, 5, 5, 182) - 0.5f));
    const float v = 0.78f + 0.14f * (depth - 0.5f);
    return {std::min(v * 0.92f + 0.2f * crack, 1.0f), std::min(v * 0.97f + 0.2f * crack, 1.0f),
            std::min(v + 0.15f * crack, 1.0f), 1};
}

// road marking: asphalt with a dashed white line down its middle
Rgba RoadMarking(float x, float y, float grain) {
    Rgba c = Asphalt(x, y, grain);
    // 15 cm wide, dashes of 2 m in 4 m at its size on the ground.
    const bool line = std::fabs(x - 0.5f) < 0.019f && y < 0.5f;
    return line ? Grey(0.95f + 0.05f * (grain - 0.5f)) : c;
}

// building: a facade with a grid of dark windows
Rgba Building(float x, float y, float grain) {
    const WindowAt w = Windows(x, y, 4, 4, 201);
    const float wall = 0.86f + 0.08f * (Fbm(x, y, 4, 4, 202) - 0.5f) + 0.03f * (grain - 0.5f);
    if (w.frame) return Grey(wall * 0.7f);
    if (!w.glass) return Grey(wall);
    const float glass = 0.22f + 0.12f * w.down + 0.06f * w.tone;
    return {glass * 0.9f, glass, glass * 1.15f, 1};
}

// lit windows: a dark facade where about half the windows shine by themselves
Rgba LitWindows(float x, float y, float grain) {
    const WindowAt w = Windows(x, y, 4, 4, 211);
    const float wall = 0.45f + 0.08f * (Fbm(x, y, 4, 4, 212) - 0.5f) + 0.03f * (grain - 0.5f);
    if (w.frame) return Grey(wall * 0.6f);
    if (!w.glass) return Grey(wall);
    if (w.tone < 0.5f) return {1, 0.82f + 0.1f * w.tone, 0.5f + 0.2f * w.down, 0};
    return {0.1f, 0.11f, 0.14f, 1};
}

// brick: fired bricks, each its own shade, in grey mortar
Rgba Brick(float x, float y, float grain) {
    const BrickAt b = Bricks(x, y, 4, 8, 2, 221);
    const float v = 0.7f + 0.2f * b.tone + 0.1f * (Fbm(x, y, 8, 3, 222) - 0.5f) + 0.05f * (grain - 0.5f);
    return Mix(Rgba{v, v * 0.78f, v * 0.68f, 1}, Grey(0.85f), b.mortar);
}

// camo: woodland blotches of four tones on a woven cloth
Rgba Camo(float x, float y, float grain) {
    const int px = static_cast<int>(x * kMaterialSide), py = static_cast<int>(y * kMaterialSide);
    const float a = Fbm(x, y, 4, 3, 231), b = Fbm(x, y, 4, 3, 232);
    Rgba c{0.78f, 0.8f, 0.62f, 1};
    if (a > 0.55f) c = {0.52f, 0.58f, 0.4f, 1};
    if (b > 0.6f) c = {0.6f, 0.48f, 0.36f, 1};
    if (a < 0.38f && b < 0.45f) c = {0.28f, 0.3f, 0.26f, 1};
    const float weave = (px + py) % 2 ? 1.0f : 0.94f;
    return Scale(c, weave * (0.97f + 0.06f * grain));
}

// cloth: a plain weave, threads over and under
Rgba Cloth(float x, float y, float) {
    const float warp = 0.5f + 0.5f * std::sin(kTau * x * 32), weft = 0.5f + 0.5f * std::sin(kTau * y * 32);
    const bool over = (static_cast<int>(x * 32) + static_cast<int>(y * 32)) % 2 == 0;
    return Grey(0.78f + 0.12f * (over ? warp : weft) + 0.06f * (Fbm(x, y, 4, 3, 241) - 0.5f));
}

// skin: smooth, with faint blotches warmer in places and fine pores
Rgba Skin(float x, float y, float grain) {
    const float soft = Fbm(x, y, 4, 4, 251);
    const float pores = Value(x, y, 64, 64, 252);
    const float v = 0.88f + 0.12f * (soft - 0.5f) + 0.05f * (pores - 0.5f) + 0.02f * (grain - 0.5f);
    return {std::min(v * 1.03f, 1.0f), v, v * 0.96f, 1};
}

// gunmetal: dark blued steel, brushed along the barrel, lighter where handled
Rgba Gunmetal(float x, float y, float grain) {
    const float streak = Value(x, y, 2, 48, 261);
    const float worn = Smooth(0.6f, 0.8f, Fbm(x, y, 4, 3, 262));
    const float v = 0.68f + 0.1f * (streak - 0.5f) + 0.18f * worn + 0.04f * (grain - 0.5f);
    return {v * 0.96f, v * 0.98f, v, 1};
}

// polymer: a fine stippled grip texture
Rgba Polymer(float x, float y, float grain) {
    const float stipple = Value(x, y, 48, 48, 271);
    return Grey(0.76f + 0.14f * stipple + 0.05f * (grain - 0.5f));
}

// Every material, in its fixed order (a material's index is its row): its name and look, and the painter of
// its picture, which gives its colour at a point (x, y) of the unit square from the picture's fine grain there
// (a fixed random value per pixel, seeded by the row) and noise of its own seeds.
struct Surface {
    MaterialLook look;
    Rgba (*paint)(float x, float y, float grain);
};
constexpr std::array<Surface, 29> kSurfaces{{
    {{"sand", 0.4f, 0}, Sand},
    {{"mudbrick", 0.67f, 0}, Mudbrick},
    {{"plaster", 0.33f, 0}, Plaster},
    {{"wood", 0.5f, 0}, Wood},
    {{"palm_bark", 1, 0}, PalmBark},
    {{"palm_leaf", 1, 0}, PalmLeaf},
    {{"concrete", 0.25f, 0}, Concrete},
    {{"quay_edge", 0.5f, 0}, QuayEdge},
    {{"container", 0.5f, 0}, Container},
    {{"metal", 1, 0}, Metal},
    {{"water", 0.2f, 0.35f}, Water},
    {{"grass", 0.5f, 0}, Grass},
    {{"bark", 1, 0}, Bark},
    {{"leaves", 0.5f, 0}, Leaves},
    {{"rock", 0.33f, 0}, Rock},
    {{"snow", 0.25f, 0}, Snow},
    {{"pine", 0.5f, 0}, Pine},
    {{"ice", 0.25f, 0}, Ice},
    {{"asphalt", 0.25f, 0}, Asphalt},
    {{"road_marking", 0.25f, 0}, RoadMarking},
    {{"building", 1 / 12.0f, 0}, Building},
    {{"windows_lit", 1 / 12.0f, 0}, LitWindows},
    {{"brick", 1, 0}, Brick},
    {{"camo", 2, 0}, Camo},
    {{"cloth", 4, 0}, Cloth},
    {{"skin", 2, 0}, Skin},
    {{"gunmetal", 4, 0}, Gunmetal},
    {{"polymer", 6, 0}, Polymer},
    {{"wood_stock", 3, 0}, StockWood},
}};

// Beyond the table: plain white.
Rgba Plain(float, float, float) { return Grey(1); }

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); }

}  // namespace

std::size_t MaterialCount() { return kSurfaces.size(); }

const MaterialLook& MaterialAt(std::size_t index) { return kSurfaces[std::min(index, kSurfaces.size() - 1)].look; }

int MaterialIndex(std::string_view name) {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < kSurfaces.size(); ++i)
        if (kSurfaces[i].look.name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::uint8_t> MaterialPicture(std::size_t index) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kMaterialSide) * kMaterialSide * 4);
    const auto paint = index < kSurfaces.size() ? kSurfaces[index].paint : Plain;
    const std::uint32_t seed = static_cast<std::uint32_t>(index) * 7919u + 1;
    std::size_t i = 0;
    for (int y = 0; y < kMaterialSide; ++y)
        for (int x = 0; x < kMaterialSide; ++x) {
            // Pixel centres, so that the picture tiles without a doubled row at its edge.
            const float u = (static_cast<float>(x) + 0.5f) / kMaterialSide,
                        v = (static_cast<float>(y) + 0.5f) / kMaterialSide;
            const Rgba c = paint(u, v,
                                 Rand(static_cast<int>(u * kMaterialSide), static_cast<int>(v * kMaterialSide), seed));
            rgba[i++] = Byte(c.r);
            rgba[i++] = Byte(c.g);
            rgba[i++] = Byte(c.b);
            rgba[i++] = Byte(c.a);
        }
    return rgba;
}

}  // namespace drev::gpu
