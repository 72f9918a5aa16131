#pragma once
#include <cstddef>
#include <cstdint>

// Heap allocations made by this process so far, counted by the benchmark binary's own
// operator new.
namespace bench {
std::uint64_t allocations();

// While watching, every allocation also calls watchedAllocation: a place for a debugger's
// breakpoint that stops only inside the frames a benchmark measures, e.g.
//   gdb -batch -ex 'break bench::watchedAllocation' -ex 'commands' -ex 'bt 12' -ex 'c' -ex 'end'
//       -ex run --args ruvu_bench --benchmark_filter=steadyFlight
void watch(bool on);
void watchedAllocation(std::size_t bytes);
} // namespace bench
