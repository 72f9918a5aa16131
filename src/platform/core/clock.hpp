#pragma once
#include <cstdint>

namespace eng {

// The world's clocks. Game time is scaled and stands still at time scale 0; unscaled time
// follows the frames. Read through World::time().
struct Clock {
    float timeScale = 1.0f;
    double time = 0.0;         // game time at the start of this frame (fixed time in a step)
    double unscaledTime = 0.0; // real time since the world started
    float deltaTime = 0.0f;    // game seconds of this frame (the fixed step inside one)
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0.0;
    std::uint64_t frameCount = 0;
    // Longest frame the game simulates; a longer pause (a stalled tab) is cut to this.
    float maximumDeltaTime = 1.0f / 3.0f;
};

} // namespace eng
