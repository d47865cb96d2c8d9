#pragma once

#include <cstdint>
#include <random>

namespace drev {

// The game's global random generator, seedable so that runs repeat.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // An integer in [min, max): max excluded; min when the range is empty.
    static int Range(int min, int max);
    static float value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937& engine();
};

}  // namespace drev
