#pragma once
#include <cstdint>
#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace eng {

// A body the physics moves: each fixed step its object goes velocity x fixedDeltaTime in
// world space. There are no forces and no collision response; a body exists so its colliders
// (on its object or below it) take part in contacts.
class Rigidbody : public Component {
public:
    Vec3 velocity; // world units per second
    // Both are kept for the scenes' sake; every body moves kinematically either way.
    bool isKinematic = true;
    bool useGravity = false;

    Vec3 position() const;
    // Puts the body at `worldPosition` in the next fixed step, in place of that step's
    // velocity move.
    void movePosition(Vec3 worldPosition) { pendingMove_ = worldPosition; }

    // These sign the body in and out of the physics; an override must call them.
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    std::optional<Vec3> pendingMove_;
    std::uint32_t serial_ = 0; // registration with the physics; 0 while unregistered
};

} // namespace eng
