#pragma once

namespace eng {

// The most memory the process has held at once so far, in megabytes (2^20 bytes): its peak
// resident set where the system keeps one; in the browser the size of the WebAssembly memory,
// which only grows, so it is the peak too.
double peakRssMegabytes();

// Called first thing in a native program: large blocks (a track's file, its sound's blocks)
// get mappings of their own, given back to the system when freed. The C library would
// otherwise raise that size after each large free, and blocks from then on would come from
// the shared heap, whose freed middle stays with the process: a campaign's peak crept up by
// a few megabytes a chapter. Nothing in the browser, whose memory only grows.
void keepLargeBlocksMapped();

} // namespace eng
