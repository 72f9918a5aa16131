#pragma once

namespace eng {

// The most memory the process has held at once so far, in megabytes (2^20 bytes): its peak
// resident set where the system keeps one; in the browser the size of the WebAssembly memory,
// which only grows, so it is the peak too.
double peakRssMegabytes();

} // namespace eng
