#pragma once
#include <cstdint>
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

// What the game asks of keys and pads, whichever device gave it.
enum class Control : std::uint8_t { Up, Down, Left, Right, Confirm, Back, PowerUp, Pause };
// The device the player used last: the hints and the menu's focus follow it.
enum class InputDevice : std::uint8_t { Touch, Keys, Pad };

// The keys and pads of one frame, plain values only, so the whole of it copies as it stands.
struct Controls {
    Vec2 steer;                // right and up, each -1..1, length at most 1
    std::uint16_t held = 0;    // a bit per Control, down now
    std::uint16_t pressed = 0; // a bit per Control, went down since the last frame
    InputDevice device = InputDevice::Touch;

    static constexpr std::uint16_t bit(Control c) {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(c));
    }
    bool isHeld(Control c) const { return (held & bit(c)) != 0; }
    bool wasPressed(Control c) const { return (pressed & bit(c)) != 0; }
};

// This frame's input, filled by the backend (or a test, or the autoplay bot) before each step.
struct Input {
    std::vector<Touch> touches;
    Vec2 pointerDelta; // mouse or first finger movement since the last frame
    Controls controls;
    int screenWidth = 1080;
    int screenHeight = 1920;

    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch& touch(int i) const { return touches[static_cast<std::size_t>(i)]; }
};

} // namespace eng
