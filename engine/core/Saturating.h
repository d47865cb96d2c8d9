#pragma once

#include <cstdint>
#include <limits>

namespace drev {

// Counters the game adds to or takes from (coins, scores, openings) stop at the ends of the 32-bit range
// instead of wrapping round: a balance at the top stays at the top.
constexpr std::int32_t ClampToInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

constexpr std::int32_t AddSaturating(std::int32_t a, std::int32_t b) {
    return ClampToInt32(static_cast<std::int64_t>(a) + b);
}

constexpr std::int32_t SubtractSaturating(std::int32_t a, std::int32_t b) {
    return ClampToInt32(static_cast<std::int64_t>(a) - b);
}

}  // namespace drev
