/*
 * Both Range overloads and reseeding share one generator, so the seed and the order of calls
 * together decide each value.
 */
#include "engine/core/Random.h"

namespace drev {

std::mt19937& Random::engine() {
    static std::mt19937 e(12345);
    return e;
}

void Random::InitState(std::uint32_t seed) { engine().seed(seed); }

float Random::Range(float min, float max) {
    // 2^24 + 1 evenly spaced points, so both ends can come out.
    constexpr std::uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
    float t = static_cast<float>(d(engine())) / static_cast<float>(kSteps);
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // This distribution includes both its ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine());
}

}  // namespace drev
