#pragma once
#include <cstdint>

#include "platform/core/math.hpp"

namespace eng {

// The engine's one generator (xoshiro128**): the same seed replays the same run on every
// platform, which standard distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    std::uint32_t next();
    // Integers exclude the upper end; an empty range gives its lower end.
    int range(int minInclusive, int maxExclusive);
    // Floats include both ends.
    float range(float minInclusive, float maxInclusive);
    float value(); // 0 to 1, both included
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();

private:
    std::uint32_t s_[4]{};
};

// A seed that differs from launch to launch (the clock and the system's entropy), for a player's
// game; runs that must replay pass their own.
std::uint64_t seedFromClock();

} // namespace eng
