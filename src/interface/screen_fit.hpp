#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

// Fitting the picture to the device's screen.

// Asks for a 1920 x 1080 full-screen resolution when it starts.
class CameraResponsive : public eng::Component {
public:
    void start() override;
};

// Asks for a 640 x 480 full-screen resolution when it starts.
class ExampleScript : public eng::Component {
public:
    void start() override;
};

// Gives the camera on its object a 2:3 viewport, with bars above and below on a narrower
// screen and at the sides on a wider one; once, when it starts.
class FixedResolution : public eng::Component {
public:
    void start() override;
};

// Moves its object along its own axes so that it keeps its framing on screens wider than the
// reference: nothing on the reference ratio, or while the reference is unset.
class CameraAspectRatioScaler : public eng::Component {
public:
    eng::Vec2 ReferenceResolution{0, 0};
    eng::Vec3 ZoomFactor{1, 1, 1};
    eng::Vec3 OriginPosition;

    void start() override;
    void update() override;
};
