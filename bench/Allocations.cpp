/*
 * Counts the process's heap allocations by replacing the global operator new; the difference
 * between two readings covers the code run between them.
 */
#include "bench/Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed: only the count matters, read between measured loops.
std::atomic<std::uint64_t> g_allocations{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would throw here, so a zero size asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

std::uint64_t drev::bench::Allocations() { return g_allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
