#pragma once
#include "platform/core/component.hpp"

// A stone's flight straight towards the ship, found when the stone starts.
class RuvuruzavMagnetism : public eng::Component {
public:
    float speed = 0.0f; // units per second

    void start() override;
    void update() override;

private:
    eng::Ref<eng::GameObject> target;
};

// A stone's turn about an axis of its own space.
class RuvuruzavRotation : public eng::Component {
public:
    float speed = 10.0f; // degrees per second
    int vectorX = 0;
    int vectorY = 0;
    int vectorZ = 0;

    void update() override;
};
