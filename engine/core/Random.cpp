#include "engine/core/Random.h"

namespace drev {

namespace {

// A uniform draw from [0, range) (range at least 1) out of the generator's 32-bit numbers, by Lemire's method
// with rejection, exactly as libstdc++'s uniform_int_distribution draws it: the desktop's runs are as they were,
// and every standard library draws the same (libc++'s distribution, the phone's, has a way of its own).
std::uint32_t Below(std::mt19937& g, std::uint32_t range) {
    std::uint64_t product = static_cast<std::uint64_t>(g()) * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(g()) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace

std::mt19937& Random::engine() {
    static std::mt19937 e(12345);
    return e;
}

void Random::InitState(std::uint32_t seed) { engine().seed(seed); }

float Random::Range(float min, float max) {
    // 2^24 + 1 evenly spaced points, so both ends can come out.
    constexpr std::uint32_t kSteps = 1u << 24;
    float t = static_cast<float>(Below(engine(), kSteps + 1)) / static_cast<float>(kSteps);
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Below(engine(), range));
}

}  // namespace drev
