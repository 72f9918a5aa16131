/*
 * Keeps a list of pointers that events update and fill turns into one frame's touches. Events add
 * entries, move them and set flags but remove nothing, so a lifted pointer survives until one fill
 * has reported its end and the next erases it. Mouse and fingers share the list and its ids, and a
 * finger going down cancels a held mouse.
 */
#include "platform/core/pointer_tracker.hpp"

#include <algorithm>

namespace eng {

PointerTracker::Pointer* PointerTracker::find(std::int64_t device, std::int64_t finger,
                                              bool mouse) {
    // Lifted entries never match, so a finger can go down again while its old entry still waits to
    // be reported. The mouse matches on its flag alone.
    for (Pointer& p : pointers_)
        if (!p.lifted && p.mouse == mouse && (mouse || (p.device == device && p.finger == finger)))
            return &p;
    return nullptr;
}

int PointerTracker::freeId() const {
    // An id stays taken until its end is reported: with 0 and 2 in use, the next pointer gets 1.
    for (int id = 0;; ++id)
        if (std::none_of(pointers_.begin(), pointers_.end(),
                         [id](const Pointer& p) { return p.id == id && !p.reportedEnd; }))
            return id;
}

int PointerTracker::activeCount() const {
    return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(),
                                          [](const Pointer& p) { return !p.lifted; }));
}

void PointerTracker::down(std::int64_t device, std::int64_t finger, bool mouse, Vec2 position) {
    if (find(device, finger, mouse) != nullptr)
        return; // a repeated down for a pointer already down
    Pointer p;
    p.device = device;
    p.finger = finger;
    p.mouse = mouse;
    p.id = freeId();
    p.position = p.last = position;
    pointers_.push_back(p);
}

void PointerTracker::up(Pointer* p, Vec2 position) {
    // Null means the pointer is not down, as when the mouse button is released after a press that
    // was ignored because a finger was held.
    if (p == nullptr)
        return;
    p->position = position;
    p->lifted = true;
}

void PointerTracker::fingerDown(std::int64_t device, std::int64_t finger, Vec2 position) {
    // A real finger takes over from the mouse.
    if (Pointer* m = find(0, 0, true)) {
        // The mouse entry keeps its id until the cancel is reported, so if it holds 0 the new
        // finger gets another.
        m->lifted = true;
        m->cancelled = true;
    }
    down(device, finger, false, position);
}

void PointerTracker::fingerMove(std::int64_t device, std::int64_t finger, Vec2 position) {
    if (Pointer* p = find(device, finger, false))
        p->position = position;
}

void PointerTracker::fingerUp(std::int64_t device, std::int64_t finger, Vec2 position) {
    up(find(device, finger, false), position);
}

void PointerTracker::mouseDown(Vec2 position) {
    const bool fingerDown = std::any_of(pointers_.begin(), pointers_.end(),
                                        [](const Pointer& p) { return !p.mouse && !p.lifted; });
    if (!fingerDown)
        down(0, 0, true, position);
}

void PointerTracker::mouseMove(Vec2 position, Vec2 delta) {
    // Adds up across the events between two fills, whether or not the button is held.
    mouseDelta_ = mouseDelta_ + delta;
    if (Pointer* p = find(0, 0, true))
        p->position = position;
}

void PointerTracker::mouseUp(Vec2 position) {
    up(find(0, 0, true), position);
}

void PointerTracker::cancelAll() {
    for (Pointer& p : pointers_)
        if (!p.lifted) {
            p.lifted = true;
            p.cancelled = true;
        }
}

void PointerTracker::fill(Input& input) {
    // What ended in the last report is gone now.
    std::erase_if(pointers_, [](const Pointer& p) { return p.reportedEnd; });
    input.touches.clear();
    Vec2 firstDelta;
    bool first = true;
    for (Pointer& p : pointers_) {
        Touch t;
        t.fingerId = p.id;
        t.position = p.position;
        // Movement before the first report is left out of the delta. Down at x = 100 reports 0; a
        // move to 130 before the next fill then reports 30 and Moved.
        t.deltaPosition = p.began ? Vec2{} : p.position - p.last;
        if (p.began) {
            t.phase = TouchPhase::Began;
            p.began = false; // a tap within one frame ends on the next
        } else if (p.lifted) {
            t.phase = p.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
            p.reportedEnd = true;
        } else {
            t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        p.last = p.position;
        if (first && !p.mouse)
            firstDelta = t.deltaPosition;
        first = false;
        input.touches.push_back(t);
    }
    const bool fingers =
        std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return !p.mouse; });
    // A finger still counts in the frame that reports its end. Mouse movement gathered meanwhile
    // is dropped by the reset below, not carried into a later frame.
    input.pointerDelta = fingers ? firstDelta : mouseDelta_;
    mouseDelta_ = {};
}

} // namespace eng
