#pragma once
#include <cstdint>

namespace eng {

class World;

// Runs the main loop with no window or audio device: a fixed frame step, until the game asks
// to quit or `maxFrames` frames have run. Each frame first fills the world's Input from its
// pointer tracker, as a window does, so what feeds the tracker (the autoplay bot) plays the
// same here. Returns the number of frames run; `longestFrameMs`, when given, gets the
// main-thread time of the slowest frame, if it was slower than the value already there.
std::uint64_t runHeadless(World& world, std::uint64_t maxFrames, double frameStep = 1.0 / 60.0,
                          double* longestFrameMs = nullptr);

} // namespace eng
