#include "outcome/ruvuruzav_motion.hpp"

#include "platform/core/math.hpp"
#include "platform/core/world.hpp"

void RuvuruzavMagnetism::start() {
    target = world().findWithTag("Player");
}

void RuvuruzavMagnetism::update() {
    // Once the ship is gone the stone stays where it is.
    const eng::GameObject* ship = target.get();
    if (ship == nullptr)
        return;
    eng::Transform& t = transform();
    t.setPosition(eng::Vec3::moveTowards(t.position(), ship->transform().position(),
                                         speed * world().time().deltaTime));
}

void RuvuruzavRotation::update() {
    const eng::Vec3 axis{static_cast<float>(vectorX), static_cast<float>(vectorY),
                         static_cast<float>(vectorZ)};
    // No axis, no turn: a zero axis would give a quaternion that shrinks the stone.
    if (axis.sqrMagnitude() == 0.0f)
        return;
    eng::Transform& t = transform();
    t.localRotation =
        t.localRotation * eng::Quat::angleAxis(speed * world().time().deltaTime, axis);
}
