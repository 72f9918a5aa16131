#include "interface/camera_motion.hpp"

#include <cmath>

#include "platform/core/world.hpp"

namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;

// To a thousandth of a degree, as an editor shows angles: a turn set to 80 reads 80, not
// 79.99998, and so stands at a limit of 80.
float shown(float degrees) {
    return std::round(degrees * 1000.0f) / 1000.0f;
}

// The angles of a rotation made as euler(x, y, 0): tilt, then turn.
eng::Vec3 eulerAngles(eng::Quat q) {
    const eng::Vec3 f = q * eng::Vec3::forward();
    return {shown(std::asin(eng::clamp(-f.y, -1.0f, 1.0f)) * kDegrees),
            shown(std::atan2(f.x, f.z) * kDegrees), 0.0f};
}

} // namespace

void cameraMovement::update() {
    eng::Transform& t = transform();
    t.translate(t.forward() * (cameraSpeed * world().time().deltaTime));
}

void rotationCamera::start() {
    startRotation = eulerAngles(transform().localRotation);
    rotX = startRotation.y;
    rotY = startRotation.x;
}

void rotationCamera::update() {
    const eng::Input& in = world().input();
    if (in.touchCount() > 0) {
        const float mouseX = in.pointerDelta.x;
        const float mouseY = in.pointerDelta.y;
        rotX += mouseX * Speed;
        if (MinX < rotY && rotY < MaxX) {
            rotY -= mouseY * Speed;
        } else {
            // Outside the range only movement back towards it counts.
            if (rotY <= MinX && mouseY < 0.0f)
                rotY -= mouseY * Speed;
            if (rotY >= MaxX && mouseY > 0.0f)
                rotY -= mouseY * Speed;
        }
    }
    transform().localRotation = eng::Quat::euler(rotY, rotX, 0.0f);
}
