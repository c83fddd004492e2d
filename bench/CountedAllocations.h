#pragma once

// Counts the program's allocations, C++ and C alike, ours, the GPU layer's and the driver's: operator new ends
// in malloc, and the C allocator's entry points are replaced here for the whole process. Include it in exactly
// one source file of a benchmark program. Under the sanitizers, which own the allocator, nothing is counted.

#include <atomic>
#include <cerrno>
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
namespace bench {
inline constexpr bool kCountsAllocations = false;
}
#else
namespace bench {
inline constexpr bool kCountsAllocations = true;
}

// glibc's own entry points.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* memory);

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

void* memalign(size_t alignment, size_t size) noexcept {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    void* memory = memalign(alignment, size);
    if (memory == nullptr) {
        return ENOMEM;
    }
    *out = memory;
    return 0;
}

void free(void* memory) noexcept {
    __libc_free(memory);
}
}
#endif
