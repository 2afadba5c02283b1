#pragma once

#include <atomic>
#include <cstddef>

// Counts heap allocations made by the whole program; a benchmark that includes this header
// (in exactly one translation unit) replaces the global operator new.
namespace bench {
inline std::atomic<std::size_t> g_allocations{0};
inline thread_local std::size_t t_allocations = 0;
inline std::size_t allocations() { return g_allocations.load(std::memory_order_relaxed); }
// Those of the calling thread only: a frame's own, without what other threads (the simulated
// ads SDK's network) allocate meanwhile.
inline std::size_t threadAllocations() { return t_allocations; }
} // namespace bench
