// The ready panel's hint names the controls of the device in use, and follows the player from
// the finger to keys or a pad and back.
#include <gtest/gtest.h>

#include "flow_fixture.hpp"
#include "platform/backend/headless/headless_loop.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

namespace {

using ReadyHint = FlowFixture;

TEST_F(ReadyHint, FollowsTheDeviceInUse) {
    store().setInt(keys::language, 1);
    load("Level01");
    const auto poll = [this] { eng::runHeadless(world, 1, 1.0 / 60.0); };
    poll();
    const eng::Text& hint = on<eng::Text>("Canvas/ReadyPanel/ReadyHint");
    EXPECT_EQ(hint.text, "Slide your finger to steer");

    world.controls().keyDown(eng::Key::Down);
    poll();
    world.controls().keyUp(eng::Key::Down);
    EXPECT_EQ(hint.text, "Arrows or WASD steer, Space: power-up, Esc: pause");

    world.controls().padDown(eng::PadButton::DpadDown);
    poll();
    world.controls().padUp(eng::PadButton::DpadDown);
    EXPECT_EQ(hint.text, "Left stick steers, X: power-up, Start: pause");

    world.pointers().fingerDown(0, 1, {500, 300});
    poll();
    world.pointers().fingerUp(0, 1, {500, 300});
    poll();
    EXPECT_EQ(hint.text, "Slide your finger to steer") << "a touch switches back";
}

} // namespace
