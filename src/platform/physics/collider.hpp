#pragma once
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/geometry.hpp"

namespace eng {

class Rigidbody;

// A shape on a scene object. Colliders meet only when at least one of the two belongs to a
// Rigidbody; a trigger reports enter and exit, two solid colliders report a collision enter.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center; // local offset from the object's origin

    // The enabled Rigidbody on this object or its nearest ancestor, if any.
    Rigidbody* attachedRigidbody() const;
    // The shape placed in the world by the object's current transform.
    virtual WorldShape worldShape() const = 0;
    Aabb bounds() const { return worldShape().bounds(); }
    // Exact shape test, without the rules about bodies.
    bool intersects(const Collider& other) const;

    // These sign the collider in and out of the physics; an override must call them.
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    std::uint32_t serial_ = 0; // registration with the physics; 0 while unregistered
};

// Radius grows with the largest component of the object's lossy scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    WorldShape worldShape() const override;
};

// Size is in local units; the box turns with the object and stretches with its lossy scale.
class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::one();

    WorldShape worldShape() const override;
};

} // namespace eng
