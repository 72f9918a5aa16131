#include "platform/backend/headless/headless_loop.hpp"

#include <chrono>

#include "platform/core/world.hpp"

namespace eng {

std::uint64_t runHeadless(World& world, std::uint64_t maxFrames, double frameStep,
                          double* longestFrameMs) {
    using SteadyClock = std::chrono::steady_clock;
    std::uint64_t frames = 0;
    while (frames < maxFrames && !world.quitRequested()) {
        const SteadyClock::time_point start = SteadyClock::now();
        // The frame's input poll, as a window's: what the bot's finger did since the last one.
        world.step(world.pollInput(frameStep));
        ++frames;
        if (longestFrameMs != nullptr) {
            const double ms =
                std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
            if (ms > *longestFrameMs)
                *longestFrameMs = ms;
        }
    }
    return frames;
}

} // namespace eng
