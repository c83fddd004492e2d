#pragma once

// Counts the program's allocations, C++ and C alike, for benchmarks that report allocations per step.
// Include it in the one source file of a benchmark program: it replaces the allocator's entry points.

#include <atomic>
#include <cstddef>

namespace bench {

inline std::atomic<long long> gAllocations{0};

inline long long AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

}  // namespace bench

#if defined(__SANITIZE_ADDRESS__)
#define QV_BENCH_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_BENCH_SANITIZED_ALLOCATOR 1
#endif
#endif

#if defined(QV_BENCH_SANITIZED_ALLOCATOR)
// The sanitizer owns the allocator: nothing is counted.
namespace bench {
inline constexpr bool kCountsAllocations = false;
}
#else
namespace bench {
inline constexpr bool kCountsAllocations = true;
}

// glibc's own entry points; operator new ends in malloc, so counting the C allocator counts both.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);

void* malloc(size_t size) noexcept {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* memory, size_t size) noexcept {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(memory, size);
}
}
#endif
