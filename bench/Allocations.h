#pragma once

#include <cstdint>

namespace drev::bench {

// Heap allocations made by this process so far (operator new is counted in the benchmark binary only).
std::uint64_t Allocations();

}  // namespace drev::bench
