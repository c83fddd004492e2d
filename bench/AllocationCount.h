#pragma once
// Counts every allocation of C++ code in the benchmark program that includes this header (exactly one source
// file per program may): the replaced global operator new adds one per call.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<long long> gAllocations{0};

inline long long AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

}  // namespace bench

// GCC cannot see that both halves are replaced.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
