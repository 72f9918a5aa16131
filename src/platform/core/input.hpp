#pragma once
#include <vector>

#include "platform/core/math.hpp"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;      // screen pixels, origin bottom left
    Vec2 deltaPosition; // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// This frame's input, filled by the backend (or a test, or the autoplay bot) before each step.
struct Input {
    std::vector<Touch> touches;
    Vec2 pointerDelta; // mouse or first finger movement since the last frame
    int screenWidth = 1080;
    int screenHeight = 1920;

    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch& touch(int i) const { return touches[static_cast<std::size_t>(i)]; }
};

} // namespace eng
