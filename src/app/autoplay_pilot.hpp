#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

// The autoplay bot: presses the ready panel's button, then flies the ship with one finger on
// the screen as a player would (towards the nearest enemy ahead, the pickups and the stones,
// away from whatever would ram it; a power-up charge when the screen is crowded), and ends the
// run once the end screen is up. Its finger goes into the
// world's pointer tracker as a real one does, so the next frame's input poll reads it in a
// window, in a browser and headless alike.
class AutoplayPilot : public eng::Component {
public:
    // Ends the program at the end screen; a page leaves the end screen up instead.
    bool quitAtTheEnd = true;

    void update() override;

private:
    void pressReady();
    // Where the finger should be, in world units on the flight plane; false to lift it.
    bool chooseTarget(eng::Vec3& target);
    // Taps the power-up button when many enemies are about and the ship has a charge.
    void spendWhenCrowded();
    void touch(eng::Vec3 worldPoint);
    void lift();

    eng::Vec2 last_;         // where the finger last was, in screen pixels
    double nextSpend_ = 0.0; // game time of the next look at the crowd
};
