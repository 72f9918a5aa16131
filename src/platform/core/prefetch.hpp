#pragma once
#include <cstddef>
#include <cstdint>

namespace eng {

// Asks for the cache line holding `p` ahead of its use. The frame's walks over components and
// colliders chase a pointer per item; fetched a few items early, a crowd of tens of thousands
// costs what a small one does per item instead of a trip to memory each. Never faults, so a
// stale or past-the-end address is only a wasted fetch.
inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// Asks for every cache line of the `bytes` from `p` on.
inline void prefetchBytes(const void* p, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    for (std::uintptr_t line = start & ~std::uintptr_t{63}; line < start + bytes; line += 64)
        prefetch(reinterpret_cast<const void*>(line));
}

} // namespace eng
