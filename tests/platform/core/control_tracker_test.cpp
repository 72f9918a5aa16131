/*
 * Feeds key, pad and stick events to a tracker and checks what it writes into an eng::Input.
 * Events gather in the tracker between frames, and a fill() call stands for one frame: it turns
 * them into held and pressed bits, a steering vector and the device last used. The order of calls
 * matters, since a press shows in the first fill() after its event and is gone from the next.
 * Touches come in another way: the test puts them into the Input itself before fill().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/control_tracker.hpp"

namespace {

using eng::Control;
using eng::ControlTracker;
using eng::Key;
using eng::PadButton;

// The cast is there because | on 16-bit values gives an int. Comparing whole masks later catches
// an extra control as well as a missing one.
std::uint16_t bits(std::initializer_list<Control> cs) {
    std::uint16_t out = 0;
    for (Control c : cs)
        out = static_cast<std::uint16_t>(out | eng::Controls::bit(c));
    return out;
}

TEST(ControlTracker, EachKeyAndButtonGivesItsControls) {
    struct Case {
        const char* name;
        std::function<void(ControlTracker&)> press;
        std::uint16_t controls;
        eng::InputDevice device;
    };
    // The inner lambda copies k, since the table's entry is called long after the outer lambda has
    // returned.
    const auto key = [](Key k) { return [k](ControlTracker& t) { t.keyDown(k); }; };
    const auto pad = [](PadButton b) { return [b](ControlTracker& t) { t.padDown(b); }; };
    const Case cases[] = {
        {"Up", key(Key::Up), bits({Control::Up}), eng::InputDevice::Keys},
        {"W", key(Key::W), bits({Control::Up}), eng::InputDevice::Keys},
        {"A", key(Key::A), bits({Control::Left}), eng::InputDevice::Keys},
        {"S", key(Key::S), bits({Control::Down}), eng::InputDevice::Keys},
        {"D", key(Key::D), bits({Control::Right}), eng::InputDevice::Keys},
        {"Space", key(Key::Space), bits({Control::PowerUp}), eng::InputDevice::Keys},
        {"Enter", key(Key::Enter), bits({Control::Confirm}), eng::InputDevice::Keys},
        {"Escape", key(Key::Escape), bits({Control::Back, Control::Pause}), eng::InputDevice::Keys},
        {"pad A", pad(PadButton::A), bits({Control::Confirm}), eng::InputDevice::Pad},
        {"pad B", pad(PadButton::B), bits({Control::Back}), eng::InputDevice::Pad},
        {"pad X", pad(PadButton::X), bits({Control::PowerUp}), eng::InputDevice::Pad},
        {"pad Start", pad(PadButton::Start), bits({Control::Pause}), eng::InputDevice::Pad},
        {"d-pad left", pad(PadButton::DpadLeft), bits({Control::Left}), eng::InputDevice::Pad},
        {"stick up",
         [](ControlTracker& t) {
             // The slight sideways lean of 0.1 must not add a Right bit.
             t.padStick({0.1f, 0.9f});
         },
         bits({Control::Up}), eng::InputDevice::Pad},
    };
    for (const Case& c : cases) {
        ControlTracker t;
        eng::Input in;
        c.press(t);
        t.fill(in);
        EXPECT_EQ(in.controls.held, c.controls) << c.name;
        EXPECT_EQ(in.controls.pressed, c.controls) << c.name << ": pressed the first frame";
        EXPECT_EQ(in.controls.device, c.device) << c.name;
        t.fill(in);
        EXPECT_EQ(in.controls.held, c.controls) << c.name << ": still held";
        EXPECT_EQ(in.controls.pressed, 0) << c.name << ": pressed once only";
    }
}

TEST(ControlTracker, AKeyTappedWithinOneFrameIsStillPressedAndThenLetGo) {
    ControlTracker t;
    eng::Input in;
    t.keyDown(Key::Space);
    t.keyUp(Key::Space);
    // Both events arrive before this fill(), so the press has to be remembered apart from the
    // key's present state, or a quick tap would be lost.
    t.fill(in);
    EXPECT_TRUE(in.controls.wasPressed(Control::PowerUp));
    EXPECT_FALSE(in.controls.isHeld(Control::PowerUp));
    t.fill(in);
    EXPECT_FALSE(in.controls.wasPressed(Control::PowerUp));
}

TEST(ControlTracker, KeysSteerAtFullSpeedTheStickPastItsDeadZone) {
    struct Case {
        const char* name;
        std::function<void(ControlTracker&)> feed;
        eng::Vec2 steer;
    };
    // About 0.707 on each axis, which gives the diagonal a length of 1, the same as a single key.
    const float d = 1.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {"right", [](ControlTracker& t) { t.keyDown(Key::Right); }, {1, 0}},
        {"left and down: no faster on the diagonal",
         [](ControlTracker& t) {
             t.keyDown(Key::A);
             t.keyDown(Key::Down);
         },
         {-d, -d}},
        {"left and right cancel",
         [](ControlTracker& t) {
             t.keyDown(Key::Left);
             t.keyDown(Key::D);
         },
         {0, 0}},
        {"stick at rest drift",
         [](ControlTracker& t) {
             t.padStick({0.15f, -0.1f});
         },
         {0, 0}},
        {"stick half way",
         [](ControlTracker& t) {
             // The result of 0.5 fits a dead zone of 0.2 with the rest stretched over 0 to 1: (0.6
             // - 0.2) / (1 - 0.2) = 0.5.
             t.padStick({0.6f, 0});
         },
         {0.5f, 0}},
        {"stick all the way",
         [](ControlTracker& t) {
             t.padStick({0, -1});
         },
         {0, -1}},
        {"keys before the stick",
         [](ControlTracker& t) {
             // The stick is still fully left when the key goes down; the expected {0, 1} shows the
             // two are not added up.
             t.padStick({-1, 0});
             t.keyDown(Key::Up);
         },
         {0, 1}},
    };
    for (const Case& c : cases) {
        ControlTracker t;
        eng::Input in;
        c.feed(t);
        t.fill(in);
        EXPECT_NEAR(in.controls.steer.x, c.steer.x, 1e-5f) << c.name;
        EXPECT_NEAR(in.controls.steer.y, c.steer.y, 1e-5f) << c.name;
    }
}

TEST(ControlTracker, ATouchAfterAKeyMakesTheTouchTheDeviceAgain) {
    ControlTracker t;
    eng::Input in;
    t.fill(in);
    EXPECT_EQ(in.controls.device, eng::InputDevice::Touch);
    t.keyDown(Key::Left);
    t.fill(in);
    EXPECT_EQ(in.controls.device, eng::InputDevice::Keys);
    in.touches.push_back({0, {10, 10}, {}, eng::TouchPhase::Began});
    t.fill(in);
    EXPECT_EQ(in.controls.device, eng::InputDevice::Touch);
    // The Input keeps its touches from one fill() to the next here, so the old touch has to go
    // before the pad can become the device.
    in.touches.clear();
    t.padDown(PadButton::A);
    t.fill(in);
    EXPECT_EQ(in.controls.device, eng::InputDevice::Pad);

    // The Left key and pad A went down above and were not let go, so both a key and a button are
    // covered.
    t.releaseAll();
    t.fill(in);
    EXPECT_EQ(in.controls.held, 0) << "the window lost: nothing stays held";
}

} // namespace
