#include "platform/core/recycler.hpp"

#include <algorithm>
#include <array>

namespace eng::recycler {

// Under AddressSanitizer every block goes back to the heap, so a use after destruction is
// still caught.
#if defined(__SANITIZE_ADDRESS__)

void* take(std::size_t bytes) {
    return ::operator new(bytes == 0 ? 1 : bytes);
}

void give(void* p, std::size_t) noexcept {
    ::operator delete(p);
}

#else

namespace {

// Sizes up to this go on free lists, in steps of kGrain bytes; bigger ones use the heap.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 16384; // an effect's first room for its particles fits
constexpr std::size_t kClasses = kLargest / kGrain;
// A dry list is refilled with about this many bytes of blocks.
constexpr std::size_t kChunkBytes = 16384;

struct Free {
    Free* next;
};

// One set of lists per thread: no locks. A block given back on another thread joins that
// thread's lists, which is as good.
thread_local std::array<Free*, kClasses + 1> lists{};

std::size_t classOf(std::size_t bytes) {
    return (bytes + kGrain - 1) / kGrain;
}

} // namespace

void* take(std::size_t bytes) {
    if (bytes > kLargest)
        return ::operator new(bytes);
    const std::size_t k = classOf(bytes == 0 ? 1 : bytes);
    if (Free* f = lists[k]) {
        lists[k] = f->next;
        return f;
    }
    // The list is dry: a run of blocks at once, so a level whose crowd grows past what it had
    // before asks the heap now and then, not for each new thing.
    const std::size_t block = k * kGrain;
    const std::size_t count = std::clamp<std::size_t>(kChunkBytes / block, 1, 128);
    auto* run = static_cast<unsigned char*>(::operator new(block* count));
    for (std::size_t i = count - 1; i > 0; --i) {
        auto* f = reinterpret_cast<Free*>(run + i * block);
        f->next = lists[k];
        lists[k] = f;
    }
    return run;
}

void give(void* p, std::size_t bytes) noexcept {
    if (p == nullptr)
        return;
    if (bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    auto* f = static_cast<Free*>(p);
    const std::size_t k = classOf(bytes == 0 ? 1 : bytes);
    f->next = lists[k];
    lists[k] = f;
}

#endif

} // namespace eng::recycler
