#pragma once
#include <cstdint>

#include "platform/core/input.hpp"
#include "platform/core/math.hpp"

namespace eng {

// The keys the game reads, as the backends name them.
enum class Key : std::uint8_t { Up, Down, Left, Right, W, A, S, D, Space, Enter, Escape };
// A game controller's buttons in the standard layout (A at the bottom, B on the right).
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Start,
    Back,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};

// Turns key and pad events into the Controls of eng::Input, one frame at a time, as the
// PointerTracker does for fingers. The world owns one (World::controls): the desktop and
// browser backends feed it, so can a test or a bot, and every main loop fills Input from it
// after the pointers, before a step.
//
//   arrows / WASD, the d-pad, the left stick    Up, Down, Left, Right and the steering
//   Enter, A                                    Confirm
//   Escape                                      Back and Pause
//   B, Back                                     Back
//   Space, X, Y                                 PowerUp
//   Start                                       Pause
//
// A key down and up within one frame is still pressed that frame. The stick counts as a
// direction held once pushed past half way, and steers past a small dead zone.
class ControlTracker {
public:
    static constexpr float kDeadZone = 0.2f;
    static constexpr float kStickPress = 0.5f;

    void keyDown(Key k);
    void keyUp(Key k);
    void padDown(PadButton b);
    void padUp(PadButton b);
    // The left stick: right and up, each -1..1.
    void padStick(Vec2 axes);
    // Everything is let go (the window lost focus, the pad was pulled out).
    void releaseAll();

    // Writes this frame's controls. Reads the touches already filled: a touch that began with
    // no key or pad since the last frame makes the touch the device in use again.
    void fill(Input& input);

private:
    static std::uint16_t keyControls(std::uint32_t keys);
    static std::uint16_t padControls(std::uint32_t buttons);
    static std::uint16_t stickControls(Vec2 stick);
    void down(std::uint32_t& held, std::uint32_t& hit, std::uint32_t bit, InputDevice device);

    std::uint32_t keys_ = 0, keysHit_ = 0;       // a bit per Key: down, went down
    std::uint32_t buttons_ = 0, buttonsHit_ = 0; // a bit per PadButton
    Vec2 stick_;
    std::uint16_t stickHeld_ = 0; // the stick's directions at the last fill
    std::uint16_t stickHit_ = 0;  // directions it was pushed to since
    bool used_ = false;           // a key or pad event since the last fill
    InputDevice device_ = InputDevice::Touch;
};

} // namespace eng
