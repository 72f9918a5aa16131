#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

// The autoplay bot: presses the ready panel's button, then flies the ship with one finger on
// the screen as a player would (towards the nearest enemy ahead and the stones, away from
// whatever would ram it), and ends the run once the end screen is up.
class AutoplayPilot : public eng::Component {
public:
    void update() override;

private:
    void pressReady();
    // Where the finger should be, in world units on the flight plane; false to lift it.
    bool chooseTarget(eng::Vec3& target);
    void touch(eng::Vec3 worldPoint);
    void lift();

    bool fingerDown_ = false;
    eng::Vec2 last_;
};
