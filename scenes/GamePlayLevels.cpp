#include "scenes/GamePlayLevels.h"

namespace drev::scenes {

namespace {
// Tables laid out by hand: five levels a row.
// clang-format off

using enum game::Mission;

// Level 1 is the tutorial; 2 to 6 meet every other kind in turn; then the kinds mix, with more enemies as the
// environments go on.
constexpr LevelRow kMode1[100] = {
    // Desert town, 1-20
    {Mission1, 1}, {Mission2, 2}, {Mission3, 3}, {Mission4, 3}, {Mission5, 2},
    {Mission6, 3}, {Mission3, 4}, {Mission2, 3}, {Mission6, 4}, {Mission4, 4},
    {Mission5, 3}, {Mission3, 4}, {Mission1, 4}, {Mission6, 5}, {Mission2, 4},
    {Mission4, 5}, {Mission3, 5}, {Mission5, 4}, {Mission6, 5}, {Mission1, 6},
    // Harbour, 21-40
    {Mission3, 5}, {Mission2, 4}, {Mission6, 5}, {Mission4, 5}, {Mission5, 4},
    {Mission1, 5}, {Mission3, 6}, {Mission6, 6}, {Mission2, 5}, {Mission4, 6},
    {Mission5, 5}, {Mission3, 6}, {Mission1, 6}, {Mission6, 6}, {Mission2, 6},
    {Mission4, 6}, {Mission3, 7}, {Mission5, 5}, {Mission6, 7}, {Mission1, 7},
    // Forest, 41-60
    {Mission6, 6}, {Mission3, 6}, {Mission2, 5}, {Mission4, 6}, {Mission5, 5},
    {Mission1, 6}, {Mission6, 7}, {Mission3, 7}, {Mission4, 7}, {Mission2, 6},
    {Mission5, 6}, {Mission6, 7}, {Mission1, 7}, {Mission3, 8}, {Mission4, 7},
    {Mission2, 7}, {Mission6, 8}, {Mission5, 6}, {Mission3, 8}, {Mission1, 8},
    // Snow base, 61-80
    {Mission4, 7}, {Mission6, 7}, {Mission3, 7}, {Mission2, 6}, {Mission5, 6},
    {Mission1, 7}, {Mission3, 8}, {Mission6, 8}, {Mission4, 8}, {Mission2, 7},
    {Mission5, 7}, {Mission3, 8}, {Mission1, 8}, {Mission6, 9}, {Mission4, 8},
    {Mission2, 8}, {Mission3, 9}, {Mission5, 7}, {Mission6, 9}, {Mission1, 9},
    // City at night, 81-100
    {Mission3, 8}, {Mission6, 8}, {Mission2, 7}, {Mission4, 8}, {Mission5, 7},
    {Mission1, 8}, {Mission6, 9}, {Mission3, 9}, {Mission2, 8}, {Mission4, 9},
    {Mission5, 8}, {Mission6, 9}, {Mission1, 9}, {Mission3, 10}, {Mission4, 9},
    {Mission2, 9}, {Mission6, 10}, {Mission5, 8}, {Mission3, 10}, {Mission1, 10},
};

constexpr LevelRow kMode2[20] = {
    {Mission3, 4}, {Mission1, 4}, {Mission2, 4}, {Mission6, 5}, {Mission4, 5},
    {Mission5, 4}, {Mission3, 5}, {Mission6, 6}, {Mission1, 6}, {Mission2, 5},
    {Mission4, 6}, {Mission5, 5}, {Mission3, 6}, {Mission6, 7}, {Mission1, 7},
    {Mission2, 6}, {Mission4, 7}, {Mission5, 6}, {Mission3, 7}, {Mission6, 8},
};

constexpr LevelRow kMode3[20] = {
    {Mission6, 5}, {Mission4, 5}, {Mission3, 5}, {Mission5, 4}, {Mission2, 5},
    {Mission1, 6}, {Mission6, 6}, {Mission3, 6}, {Mission4, 6}, {Mission5, 5},
    {Mission2, 6}, {Mission1, 7}, {Mission6, 7}, {Mission3, 7}, {Mission4, 7},
    {Mission5, 6}, {Mission2, 7}, {Mission1, 8}, {Mission6, 8}, {Mission3, 9},
};

// Early levels hand out the cheap guns, so a player meets them before the shop asks for coins; the later
// ones tempt with the dear ones.
constexpr LevelExtra kExtras[] = {
    {1, 2, 1, true, false, false},   {1, 3, 0, true, true, false},   {1, 4, 2, false, false, true},
    {1, 6, 6, true, false, false},   {1, 8, 3, true, true, false},   {1, 12, 7, true, false, true},
    {1, 16, 5, false, true, false},  {1, 20, 9, true, false, false}, {1, 25, 10, true, true, true},
    {1, 33, 11, true, false, false}, {1, 41, 12, true, true, false}, {1, 50, 13, true, false, true},
    {1, 61, 14, true, true, false},  {1, 75, 15, true, false, false}, {1, 90, 16, true, true, true},
    {2, 1, 4, true, false, false},   {2, 5, 8, true, true, false},   {2, 12, 12, true, false, true},
    {3, 1, 5, true, true, false},    {3, 7, 14, true, false, false}, {3, 15, 16, true, true, true},
};

// clang-format on
}  // namespace

std::span<const LevelExtra> LevelExtras() { return kExtras; }

// clang-format off
const std::array<Environment, 5> kEnvironments = {{
    // name, ground, props; cover, sky, water
    {"DesertTown", {0.80f, 0.66f, 0.45f, 1}, {0.68f, 0.50f, 0.34f, 1},
     {0.60f, 0.45f, 0.30f, 1}, {0.86f, 0.76f, 0.58f, 1}, false},
    {"Harbour", {0.50f, 0.50f, 0.52f, 1}, {0.62f, 0.20f, 0.14f, 1},
     {0.68f, 0.68f, 0.64f, 1}, {0.60f, 0.70f, 0.80f, 1}, true},
    {"Forest", {0.34f, 0.52f, 0.24f, 1}, {0.36f, 0.26f, 0.17f, 1},
     {0.42f, 0.30f, 0.18f, 1}, {0.55f, 0.66f, 0.58f, 1}, false},
    {"SnowBase", {0.85f, 0.88f, 0.93f, 1}, {0.42f, 0.48f, 0.47f, 1},
     {0.75f, 0.22f, 0.16f, 1}, {0.88f, 0.90f, 0.95f, 1}, false},
    {"NightCity", {0.13f, 0.13f, 0.15f, 1}, {0.30f, 0.30f, 0.34f, 1},
     {0.55f, 0.55f, 0.52f, 1}, {0.04f, 0.05f, 0.12f, 1}, false},
}};
// clang-format on

std::span<const LevelRow> Mode1Levels() { return kMode1; }
std::span<const LevelRow> Mode2Levels() { return kMode2; }
std::span<const LevelRow> Mode3Levels() { return kMode3; }

}  // namespace drev::scenes
