#pragma once
#include <cstdint>

// Heap allocations made by this process so far, counted by the benchmark binary's own
// operator new.
namespace bench {
std::uint64_t allocations();
}
