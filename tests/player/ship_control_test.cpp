// Steering: the ship glides towards the first finger and is held inside its rectangle at the
// flight height.
#include <gtest/gtest.h>

#include <vector>

#include "content/player_kit.hpp"
#include "content/scene_kit.hpp"
#include "platform/core/input.hpp"
#include "platform/render/camera.hpp"
#include "player/player_controller.hpp"
#include "player/player_health.hpp"
#include "run/run_state.hpp"
#include "ship_fixture.hpp"

using eng::TouchPhase;
using eng::Vec3;
using shiptest::expectNear;

namespace {

// Puts a ship, its camera and its boundary into an empty world. A test places the ship, sets the
// fingers with touch() and runs one frame with step(), so a single steering move can be worked out
// by hand.
class ShipControl : public ShipFixture {
protected:
    static constexpr double kStep = 0.02; // one physics step per frame

    // Way per step is speed times step, 25 * 0.02 = 0.5. The run value has to be set before the
    // first frame, since the ship takes its speed from it when it starts.
    ShipControl() {
        // Half of the remaining way per physics step.
        runState(world)._movement = 25.0f;
        camera = content::buildFlightCamera(world).getComponent<eng::Camera>();
        eng::GameObject& ship = makeObject("Player");
        ship.setTag("Player");
        ship.transform().localPosition = {0, kHeight, -5};
        health = &ship.addComponent<PlayerHealth>();
        steering = &ship.addComponent<playerController>();
        // Lowest and highest x, then lowest and highest z.
        steering->boundary = {-8, 8, -12, 10};
        steering->pObj = ship;
        stepFrames(1, kStep); // start: no touch yet
    }

    // Holds one finger (or more) over these world points for the next frame.
    void touch(std::vector<std::pair<Vec3, TouchPhase>> fingers) {
        world.input().touches.clear();
        int id = 0;
        for (auto [at, phase] : fingers) {
            // Projects the world point through the same camera that steering uses to turn the
            // finger back into a world point. Move or tilt the camera before calling this, not
            // after.
            const Vec3 screen = camera->worldToScreenPoint(at);
            world.input().touches.push_back({id++, {screen.x, screen.y}, {}, phase});
        }
    }
    void step() {
        stepFrames(1, kStep);
        // A finger lasts for one frame; without this it would go on steering in the next step.
        world.input().touches.clear();
    }
    Vec3 position() const { return steering->transform().position(); }
    void place(Vec3 p) { steering->transform().setPosition(p); }

    eng::Camera* camera = nullptr;
    PlayerHealth* health = nullptr;
    playerController* steering = nullptr;
};

TEST_F(ShipControl, StartingTheShipEnablesTheLevelAndTakesItsThrusterValue) {
    EXPECT_TRUE(runState(world).isEnabledBool);
    EXPECT_FLOAT_EQ(steering->playerSpeed, 25.0f);
}

TEST_F(ShipControl, EveryPhaseButCanceledSteersOnceTowardsTheFinger) {
    struct Case {
        TouchPhase phase;
        Vec3 expected;
    };
    const Vec3 start{0, kHeight, -5};
    const Vec3 finger{4, kHeight, 3};
    // From (0, -5) to (4, 3) in x and z, half the way is (2, -1).
    const Vec3 halfway{2, kHeight, -1};
    for (const Case& c : {Case{TouchPhase::Began, halfway}, Case{TouchPhase::Moved, halfway},
                          Case{TouchPhase::Stationary, halfway}, Case{TouchPhase::Ended, halfway},
                          Case{TouchPhase::Canceled, start}}) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        // Back to the start for each phase, as the case before has moved the ship.
        place(start);
        touch({{finger, c.phase}});
        step();
        expectNear(position(), c.expected);
    }
}

TEST_F(ShipControl, OnlyTheFirstFingerSteers) {
    // Half the way to the first finger is x = -3. Following the second would end at (3, 1).
    touch({{{-6, kHeight, -5}, TouchPhase::Moved}, {{6, kHeight, 7}, TouchPhase::Moved}});
    step();
    expectNear(position(), {-3, kHeight, -5});
}

TEST_F(ShipControl, AFingerBeyondTheRectanglePullsTheShipToItsEdgeOnly) {
    // 1000 * 0.02 is 20, far beyond the whole way.
    steering->playerSpeed = 1000.0f; // t clamps to 1: onto the finger at once
    for (int i = 0; i < 5; ++i) {
        touch({{{17, kHeight, 25}, TouchPhase::Moved}});
        step();
    }
    expectNear(position(), {8, kHeight, 10});
}

TEST_F(ShipControl, TheHeightStaysAtTheFlightPlaneWhateverTheProjectionGives) {
    // A tilted camera projects the finger well off the flight plane.
    camera->transform().localRotation = eng::Quat::euler(60, 0, 0);
    touch({{{2, kHeight + 10, 0}, TouchPhase::Moved}});
    step();
    EXPECT_FLOAT_EQ(position().y, kHeight);
}

TEST_F(ShipControl, WithoutASteeringFingerTheShipOnlyGetsClamped) {
    struct Case {
        const char* name;
        std::vector<std::pair<Vec3, TouchPhase>> fingers;
    };
    const Case cases[] = {{"no touch", {}},
                          {"canceled touch", {{{0, kHeight, 0}, TouchPhase::Canceled}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place({3, kHeight, -4});
        // If the canceled finger at the origin steered, the ship would go halfway to it, to (1.5,
        // -2), instead of staying.
        touch(c.fingers);
        step();
        expectNear(position(), {3, kHeight, -4});

        // Outside on all three axes, so x, height and z are each put right: -11 to -8, 20 to the
        // flight height, 14 to 10.
        place({-11, 20, 14});
        touch(c.fingers);
        step();
        expectNear(position(), {-8, kHeight, 10});
    }
}

TEST_F(ShipControl, ADeadShipOrACompletedLevelIgnoresTouchesAndIsNoLongerClamped) {
    struct Case {
        const char* name;
        bool dead;
        bool enabled;
    };
    for (const Case& c : {Case{"dead", true, true}, Case{"level completed", false, false}}) {
        SCOPED_TRACE(c.name);
        // Both flags are written in both cases, so the dead ship of the first does not hide the
        // result of the second.
        health->isDead = c.dead;
        runState(world).isEnabledBool = c.enabled;
        const Vec3 outside{-11, 20, 14};
        place(outside);
        touch({{{0, kHeight, 0}, TouchPhase::Moved}});
        step();
        // Unchanged rules out both effects: the clamp would give (-8, 10) in x and z, and the
        // finger would pull the ship inwards.
        expectNear(position(), outside);
    }
}

TEST_F(ShipControl, AFingerPressingTheInterfaceDoesNotDragTheShip) {
    eng::Button& button = kit::button(world, "Menu", nullptr, {40, 40, 300, 100}, "Menu");
    int clicks = 0;
    button.onClick.addListener([&clicks] { ++clicks; });
    step();
    place({3, kHeight, -4});
    // Set by hand because touch() takes world points and this is a screen position on the button.
    world.input().touches = {{0, {190, 90}, {}, TouchPhase::Began}};
    step();
    expectNear(position(), {3, kHeight, -4});
    // The same finger elsewhere on the screen still steers once it is a new touch.
    world.input().touches = {{0, {190, 90}, {}, TouchPhase::Ended}};
    // Lifting the finger completes the click. The ship must not move here either: it still has to
    // be at x = 3 for the next step to bring it to 4, halfway to 5.
    step();
    touch({{{5, kHeight, -4}, TouchPhase::Began}});
    step();
    expectNear(position(), {4, kHeight, -4});
    EXPECT_EQ(clicks, 1) << "the first touch was the button's";
}

} // namespace
