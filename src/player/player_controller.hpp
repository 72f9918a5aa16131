#pragma once
#include "platform/core/component.hpp"
#include "platform/core/input.hpp"

class levelEnd;
class PlayerHealth;

// The play-area rectangle the ship is held in, in world units on the flight plane.
struct Boundary {
    float xMin = 0, xMax = 0, zMin = 0, zMax = 0;
};

// Steers the ship towards the first finger every physics step, or along the keys' or stick's
// direction while no finger steers, and keeps it inside `boundary` at the flight height.
// Starting it enables the level's steering and firing.
class playerController : public eng::Component {
public:
    static constexpr float kFlightHeight = 36.706f;
    // Depth in front of the main camera at which the touch is projected.
    static constexpr float kTouchDepth = 23.0f;
    // How far above the touch the ship flies when the player asked for it ("ShipAboveFinger"),
    // in reference pixels of the 1080 x 1920 interface: about a thumb's width on a phone.
    static constexpr float kFingerLift = 240.0f;
    // Keys and the stick steer towards a point this far from the ship (world units) along their
    // direction, with the finger's easing: the ship flies at `playerSpeed` times this, so a
    // faster thruster steers faster, and a half-pushed stick at half that.
    static constexpr float kKeyReach = 2.0f;

    Boundary boundary;
    eng::Ref<eng::GameObject> pObj; // the object held inside the rectangle (the ship itself)
    float playerSpeed = 0.0f;
    // Off by default: the ship flies to the point under the finger.
    bool aboveFinger = false;
    eng::Ref<levelEnd> gameControl;

    void start() override;
    void fixedUpdate() override;

    // What the main camera shows of the flight plane, inside `boundary`: the boundary itself
    // without a camera or when the view holds it all.
    Boundary inView() const;

private:
    void steer(const eng::Touch& touch);
    void steerAlong(eng::Vec2 direction);
    void easeTowards(eng::Vec3 target);

    eng::Ref<eng::GameObject> playerObject;
    eng::Ref<PlayerHealth> playerHealth;
    bool reportedNoCamera_ = false;
    int screenWidth_ = -1, screenHeight_ = -1; // the screen of the last step
    long long turnFrame_ = -1;                 // the frame that saw the screen turn
};
