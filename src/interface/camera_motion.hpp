#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

// Flies its object forward along its own axis at a steady speed.
class cameraMovement : public eng::Component {
public:
    float cameraSpeed = 0.0f; // units per second of game time

    void update() override;
};

// Turns its object by dragging: the drag's sideways movement turns it about the vertical axis,
// its up-and-down movement tilts it between MinX and MaxX degrees (the hangar's ship preview).
class rotationCamera : public eng::Component {
public:
    float MinX = 0.0f;
    float MaxX = 80.0f;
    float Speed = 1.0f;

    void start() override;
    void update() override;

    float turn() const { return rotX; } // degrees about the vertical axis
    float tilt() const { return rotY; } // degrees about the horizontal axis

private:
    eng::Vec3 startRotation;
    float rotX = 0.0f;
    float rotY = 0.0f;
};
