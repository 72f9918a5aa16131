// Counts every heap allocation of the benchmark binary, so a benchmark can report how many a
// frame makes. The counter is relaxed: the game steps on one thread.
#include "alloc_count.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> counted{0};
std::atomic<bool> watching{false};

void count(std::size_t size) {
    counted.fetch_add(1, std::memory_order_relaxed);
    if (watching.load(std::memory_order_relaxed))
        bench::watchedAllocation(size);
}

void* allocate(std::size_t size) {
    count(size);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    count(size);
    const auto a = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

namespace bench {
std::uint64_t allocations() {
    return counted.load(std::memory_order_relaxed);
}

void watch(bool on) {
    watching.store(on, std::memory_order_relaxed);
}

// Kept out of line and not folded away, so a breakpoint on it holds.
__attribute__((noinline)) void watchedAllocation(std::size_t bytes) {
    asm volatile("" : : "r"(bytes) : "memory");
}
} // namespace bench

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
