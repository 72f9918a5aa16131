#include "platform/core/recycler.hpp"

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
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGrain;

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
    return ::operator new(k* kGrain);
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
