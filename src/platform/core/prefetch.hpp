#pragma once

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

} // namespace eng
