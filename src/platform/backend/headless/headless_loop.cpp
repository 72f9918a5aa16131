#include "platform/backend/headless/headless_loop.hpp"

#include "platform/core/world.hpp"

namespace eng {

std::uint64_t runHeadless(World& world, std::uint64_t maxFrames, double frameStep) {
    std::uint64_t frames = 0;
    while (frames < maxFrames && !world.quitRequested()) {
        // The frame's input poll, as a window's: what the bot's finger did since the last one.
        world.pointers().fill(world.input());
        world.step(frameStep);
        ++frames;
    }
    return frames;
}

} // namespace eng
