/*
 * Keeps a body registered with the world's physics while it is enabled.
 */
#include "platform/physics/rigidbody.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/physics_world.hpp"

namespace eng {

Vec3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::onEnable() {
    world().system<PhysicsWorld>().add(*this);
}

void Rigidbody::onDisable() {
    // Looks the physics up without requiring it; with none there, nothing is left to sign out of.
    if (PhysicsWorld* p = world().findSystem<PhysicsWorld>())
        p->remove(*this);
}

} // namespace eng
