#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/input.hpp"
#include "platform/core/math.hpp"

namespace eng {

// Turns pointer events into the touches of eng::Input, one frame at a time. The world owns
// one (World::pointers): the desktop and browser backends feed it their finger and mouse
// events, the autoplay bot its finger, and every main loop, headless too, fills Input from it
// before a step.
//
//   Began       the frame a finger (or the mouse button) goes down; a tap shorter than a
//               frame still shows Began, then Ended the frame after
//   Moved       it moved since the last frame; Stationary when it did not
//   Ended       the frame after it was lifted, at the lift point; then it is gone
//   Canceled    the window lost it (focus lost, touch cancelled): the frame after, then gone
//
// Finger ids are small numbers, the lowest free one for each new finger, as games expect;
// touches are listed in the order they began. The mouse is the first finger while no real
// finger is down. Positions are screen pixels with the origin at the bottom left.
class PointerTracker {
public:
    void fingerDown(std::int64_t device, std::int64_t finger, Vec2 position);
    void fingerMove(std::int64_t device, std::int64_t finger, Vec2 position);
    void fingerUp(std::int64_t device, std::int64_t finger, Vec2 position);
    void mouseDown(Vec2 position);
    void mouseMove(Vec2 position, Vec2 delta);
    void mouseUp(Vec2 position);
    // Every pointer down is cancelled (the window lost focus).
    void cancelAll();

    // Writes this frame's touches and pointer delta, then forgets the pointers that ended.
    void fill(Input& input);

    int activeCount() const;

private:
    struct Pointer {
        std::int64_t device = 0, finger = 0;
        bool mouse = false;
        int id = 0;
        Vec2 position, last;
        bool began = true;   // not yet reported
        bool lifted = false; // up (or cancelled) since the last report
        bool cancelled = false;
        bool reportedEnd = false; // its Ended/Canceled frame has been reported
    };
    Pointer* find(std::int64_t device, std::int64_t finger, bool mouse);
    int freeId() const; // a finger whose end has been reported gives its id back
    void down(std::int64_t device, std::int64_t finger, bool mouse, Vec2 position);
    void up(Pointer* p, Vec2 position);

    std::vector<Pointer> pointers_;
    Vec2 mouseDelta_;
};

} // namespace eng
