#include "platform/core/memory_use.hpp"

#ifndef __EMSCRIPTEN__
#include <sys/resource.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace eng {

double peakRssMegabytes() {
    constexpr double kMegabyte = 1024.0 * 1024.0;
#ifdef __EMSCRIPTEN__
    // Pages of 64 KiB.
    return static_cast<double>(__builtin_wasm_memory_size(0)) * 65536.0 / kMegabyte;
#else
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0.0;
    // Linux counts it in kilobytes.
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / kMegabyte;
#endif
}

void keepLargeBlocksMapped() {
#ifdef __GLIBC__
    // The library's own starting size, held there.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace eng
