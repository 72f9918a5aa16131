#pragma once
#include <cstddef>
#include <cstdint>

// Heap allocations made by this process so far, counted by the benchmark binary's own
// operator new.
namespace bench {
std::uint64_t allocations();

// While watching, every allocation also calls watchedAllocation: a place for a debugger's
// breakpoint that stops only inside the frames a benchmark measures, e.g.
//   gdb -ex 'break bench::watchedAllocation' -ex run -ex bt
//       --args ruvu_bench --benchmark_filter=steadyFlight
// (gdb reads a breakpoint's `commands` from its input, not from -ex, so a -batch run that
// prints every one needs them in a file given with -x).
void watch(bool on);
void watchedAllocation(std::size_t bytes);
} // namespace bench
