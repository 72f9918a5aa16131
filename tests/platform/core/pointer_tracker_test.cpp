/*
 * Feeds finger and mouse events into a tracker and checks the touches it reports frame by frame.
 * Events between two fills take effect at the next fill, which writes the touches and the pointer
 * movement into the input object. The helper below does one fill per call and returns the touches
 * as a short string, so each call stands for one frame and their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/pointer_tracker.hpp"

namespace {

using eng::TouchPhase;

// One frame's touches as "id:phase", in order, with B M S E C for the phases.
std::string frame(eng::PointerTracker& t, eng::Input& in) {
    t.fill(in);
    std::string out;
    for (const eng::Touch& touch : in.touches) {
        // Indexed by the phase's numeric value, so the letters must keep the order of the
        // enumerators.
        static const char* phases = "BMSEC";
        if (!out.empty())
            out += ' ';
        out += std::to_string(touch.fingerId) + ":" + phases[static_cast<int>(touch.phase)];
    }
    return out;
}

TEST(PointerTracker, AFingerGoesThroughItsPhasesFrameByFrame) {
    eng::PointerTracker t;
    eng::Input in;
    t.fingerDown(1, 77, {100, 200});
    // The touch gets id 0, not the 77 that came with the event.
    EXPECT_EQ(frame(t, in), "0:B");
    EXPECT_EQ(in.touches[0].position, (eng::Vec2{100, 200}));
    EXPECT_EQ(frame(t, in), "0:S");
    t.fingerMove(1, 77, {110, 190});
    EXPECT_EQ(frame(t, in), "0:M");
    // From (100, 200) to (110, 190): the difference keeps its sign, and y is not flipped.
    EXPECT_EQ(in.touches[0].deltaPosition, (eng::Vec2{10, -10}));
    EXPECT_EQ(in.pointerDelta, (eng::Vec2{10, -10}));
    t.fingerUp(1, 77, {120, 180});
    EXPECT_EQ(frame(t, in), "0:E");
    EXPECT_EQ(in.touches[0].position, (eng::Vec2{120, 180}));
    EXPECT_EQ(frame(t, in), "");
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(PointerTracker, ATapWithinOneFrameIsStillSeenToBeginAndEnd) {
    eng::PointerTracker t;
    eng::Input in;
    t.fingerDown(1, 5, {10, 10});
    t.fingerUp(1, 5, {10, 10});
    EXPECT_EQ(frame(t, in), "0:B");
    // The release is held back a frame; otherwise a reader would miss the beginning or the end.
    EXPECT_EQ(frame(t, in), "0:E");
    EXPECT_EQ(frame(t, in), "");
}

TEST(PointerTracker, FingersGetTheLowestFreeIdAndKeepTheirOrder) {
    eng::PointerTracker t;
    eng::Input in;
    t.fingerDown(1, 900, {0, 0});
    t.fingerDown(1, 901, {5, 5});
    EXPECT_EQ(frame(t, in), "0:B 1:B");
    t.fingerUp(1, 900, {0, 0});
    // An ended touch is still listed for this frame, and its id becomes free only afterwards.
    EXPECT_EQ(frame(t, in), "0:E 1:S");
    t.fingerDown(1, 902, {9, 9});
    EXPECT_EQ(frame(t, in), "1:S 0:B"); // id 0 is free again; the older finger stays first
    EXPECT_EQ(t.activeCount(), 2);
}

TEST(PointerTracker, TheMouseIsTheFirstFingerOnlyWhileNoFingerIsDown) {
    eng::PointerTracker t;
    eng::Input in;
    t.mouseMove({50, 50}, {3, 4});
    EXPECT_EQ(frame(t, in), "");
    EXPECT_EQ(in.pointerDelta, (eng::Vec2{3, 4})); // the mouse moves the pointer unpressed
    t.mouseDown({50, 50});
    EXPECT_EQ(frame(t, in), "0:B");
    t.mouseMove({60, 50}, {10, 0});
    EXPECT_EQ(frame(t, in), "0:M");
    EXPECT_EQ(in.pointerDelta, (eng::Vec2{10, 0}));
    // A real finger takes over: the mouse touch is cancelled.
    t.fingerDown(2, 1, {300, 300});
    // The cancelled mouse touch still holds id 0 in this frame, so the finger gets 1.
    EXPECT_EQ(frame(t, in), "0:C 1:B");
    t.mouseDown({70, 70});
    // A mouse press while a finger is down adds no touch, and its release below leaves no trace
    // either.
    EXPECT_EQ(frame(t, in), "1:S");
    t.fingerUp(2, 1, {300, 300});
    t.mouseUp({70, 70});
    EXPECT_EQ(frame(t, in), "1:E");
    t.mouseDown({80, 80});
    EXPECT_EQ(frame(t, in), "0:B");
}

TEST(PointerTracker, LosingTheWindowCancelsEveryTouch) {
    eng::PointerTracker t;
    eng::Input in;
    t.fingerDown(1, 1, {1, 1});
    t.fingerDown(1, 2, {2, 2});
    // Takes both touches past their first phase before they are cancelled.
    frame(t, in);
    t.cancelAll();
    EXPECT_EQ(frame(t, in), "0:C 1:C");
    EXPECT_EQ(frame(t, in), "");
    // Late events for cancelled fingers change nothing.
    t.fingerMove(1, 1, {5, 5});
    t.fingerUp(1, 2, {5, 5});
    EXPECT_EQ(frame(t, in), "");
}

} // namespace
