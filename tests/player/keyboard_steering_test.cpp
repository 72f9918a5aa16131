// Keys and a pad fly the ship of a real level through the frame's input poll, as a window's
// events would, and hold the run.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "flow/pause_game.hpp"
#include "flow_fixture.hpp"
#include "platform/backend/headless/headless_loop.hpp"
#include "platform/ui/ui_focus.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_controller.hpp"
#include "player/player_power_up.hpp"
#include "run/run_state.hpp"

namespace {

// Holds and lets go of keys, the stick and pad buttons on the world's control tracker, then checks
// the ship, the pause panel and the power-up charges. A test changes a control, lets poll() run
// frames of the headless loop, and only then reads the result. KeyFlight dismisses the ready panel
// and polls half a second first, so its tests begin in flight; KeyStart begins with that panel
// still up.
class KeyFlight : public FlowFixture {
protected:
    void SetUp() override {
        load("Level01");
        frames(1);
        on<eng::Button>("Canvas/ReadyPanel/ReadyButton").click();
        poll(30);
    }
    void poll(int n) { eng::runHeadless(world, static_cast<std::uint64_t>(n), 1.0 / 60.0); }
    eng::Vec3 ship() { return world.findWithTag("Player")->transform().position(); }
};

TEST_F(KeyFlight, ArrowsAndTheStickSteerTheShipAtItsThrusterSpeed) {
    // Each case brings its own release, because a key is let go by keyUp but the stick by
    // reporting its centre. The pair dx, dz is a unit step along one axis.
    struct Case {
        const char* name;
        std::function<void(eng::ControlTracker&)> hold, release;
        float dx, dz; // the way the ship must go on the plane
    };
    const Case cases[] = {
        {"Right arrow", [](eng::ControlTracker& c) { c.keyDown(eng::Key::Right); },
         [](eng::ControlTracker& c) { c.keyUp(eng::Key::Right); }, 1, 0},
        {"A", [](eng::ControlTracker& c) { c.keyDown(eng::Key::A); },
         [](eng::ControlTracker& c) { c.keyUp(eng::Key::A); }, -1, 0},
        {"W", [](eng::ControlTracker& c) { c.keyDown(eng::Key::W); },
         [](eng::ControlTracker& c) { c.keyUp(eng::Key::W); }, 0, 1},
        {"stick left",
         [](eng::ControlTracker& c) {
             c.padStick({-1, 0});
         },
         [](eng::ControlTracker& c) { c.padStick({}); }, -1, 0},
        {"d-pad down", [](eng::ControlTracker& c) { c.padDown(eng::PadButton::DpadDown); },
         [](eng::ControlTracker& c) { c.padUp(eng::PadButton::DpadDown); }, 0, -1},
    };
    const float speed = runState(world)._movement * playerController::kKeyReach;
    // With a speed of zero, a ship that never moved would pass the distance checks below.
    ASSERT_GT(speed, 0.0f);
    for (const Case& c : cases) {
        // Read anew for each case: the ship is not put back, so each flight starts where the last
        // one ended.
        const eng::Vec3 before = ship();
        c.hold(world.controls());
        poll(6); // a tenth of a second: short of the play area's edges
        c.release(world.controls());
        const eng::Vec3 after = ship();
        // The movement projected on the expected way, positive when the ship goes there: for A, dx
        // is -1, so a change of -2 in x gives 2.
        const float along = (after.x - before.x) * c.dx + (after.z - before.z) * c.dz;
        // Swapping dx and dz picks the other axis: for W it is the change in x. Its sign does not
        // matter, as it must be zero.
        const float across = (after.x - before.x) * c.dz + (after.z - before.z) * c.dx;
        // Six frames make 0.1 s of flight; the tolerance is 0.03 s of it, a little under two
        // frames' travel.
        EXPECT_NEAR(along, speed * 0.1f, speed * 0.03f) << c.name;
        EXPECT_NEAR(across, 0.0f, 1e-3f) << c.name;
        poll(2);
        EXPECT_LT(eng::Vec3::distance(ship(), after), 1e-3f) << c.name << ": let go, it stays";
    }
    EXPECT_EQ(world.system<eng::UiFocus>().focused(), nullptr)
        << "in flight the keys' focus stays off the HUD";
}

TEST_F(KeyFlight, EscapeHoldsTheRunAndResumesItStartToo) {
    PausePanel& pause = on<PausePanel>("LevelInitialization");
    world.controls().keyDown(eng::Key::Escape);
    poll(1);
    world.controls().keyUp(eng::Key::Escape);
    EXPECT_TRUE(pause.isPaused());
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_NE(world.find("Canvas/PausePanel"), nullptr);
    // Held, the keys fly nothing.
    const eng::Vec3 held = ship();
    world.controls().keyDown(eng::Key::Left);
    // Ten frames with the key down would move a flying ship well off its place, so the exact
    // comparison below is meant.
    poll(10);
    world.controls().keyUp(eng::Key::Left);
    EXPECT_EQ(ship(), held);

    world.controls().keyDown(eng::Key::Escape);
    poll(1);
    world.controls().keyUp(eng::Key::Escape);
    EXPECT_FALSE(pause.isPaused());
    // The panel already reports the run as resumed, but the time scale is checked only after one
    // more frame.
    poll(1);
    EXPECT_EQ(world.time().timeScale, 1.0f);

    world.controls().padDown(eng::PadButton::Start);
    poll(1);
    world.controls().padUp(eng::PadButton::Start);
    EXPECT_TRUE(pause.isPaused()) << "Start holds it as Escape does";
    world.controls().padDown(eng::PadButton::B);
    poll(1);
    EXPECT_FALSE(pause.isPaused()) << "B goes back to the run";
}

TEST_F(KeyFlight, SpaceReleasesAPowerUpWhileThereIsACharge) {
    PlayerPowerUp& charges = *world.findWithTag("Player")->getComponent<PlayerPowerUp>();
    // Two charges, one for Space and one for the pad's X, so that the last press finds none.
    charges.GetAmmo();
    charges.GetAmmo();
    world.controls().keyDown(eng::Key::Space);
    poll(1);
    world.controls().keyUp(eng::Key::Space);
    EXPECT_EQ(charges.ammo(), 1);
    EXPECT_EQ(charges.wallsReleased(), 1);
    world.controls().padDown(eng::PadButton::X);
    poll(1);
    EXPECT_EQ(charges.ammo(), 0);
    world.controls().padUp(eng::PadButton::X);
    world.controls().keyDown(eng::Key::Space);
    poll(1);
    EXPECT_EQ(charges.wallsReleased(), 2) << "no charge left: nothing happens";
}

} // namespace

namespace {

using KeyStart = FlowFixture;

TEST_F(KeyStart, EnterReadsTheBriefingThroughAndPressesGo) {
    load("Level01");
    // One frame down and one frame up, so that each call is a separate press and not one long
    // hold.
    const auto press = [this](eng::Key k) {
        world.controls().keyDown(k);
        eng::runHeadless(world, 1, 1.0 / 60.0);
        world.controls().keyUp(k);
        eng::runHeadless(world, 1, 1.0 / 60.0);
    };
    eng::runHeadless(world, 2, 1.0 / 60.0);
    ASSERT_NE(world.find("Canvas/ReadyPanel"), nullptr);
    press(eng::Key::Down); // shows the focus
    // A set, so a continue button focused on several pages counts once and the test does not
    // depend on the number of pages.
    std::set<std::string> focused;
    // The limit of 12 presses ends the loop if the panel never closes; the check after it then
    // fails.
    for (int i = 0; i < 12 && world.find("Canvas/ReadyPanel") != nullptr; ++i) {
        if (const eng::Widget* f = world.system<eng::UiFocus>().focused())
            focused.insert(f->gameObject().name());
        press(eng::Key::Enter);
    }
    EXPECT_EQ(world.find("Canvas/ReadyPanel"), nullptr) << "GO was pressed";
    EXPECT_TRUE(runState(world).isEnabledBool);
    EXPECT_EQ(focused, (std::set<std::string>{"DialogContinue", "ReadyButton"}));
}

} // namespace
