/*
 * Places sphere and box colliders in the world, finds their body and signs them in and out of
 * PhysicsWorld as they are enabled and disabled. Each worldShape call computes the shape afresh
 * from the transform, so a move shows in the next test without any update call.
 */
#include "platform/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace eng {

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t != nullptr; t = t->parent())
        for (Rigidbody* body : t->gameObject().getComponents<Rigidbody>())
            if (body->enabled())
                return body;
    return nullptr;
}

bool Collider::intersects(const Collider& other) const {
    return overlaps(worldShape(), other.worldShape());
}

void Collider::onEnable() {
    world().system<PhysicsWorld>().add(*this);
}

void Collider::onDisable() {
    // The world may have no physics system at this point, and then there is nothing to leave.
    if (PhysicsWorld* p = world().findSystem<PhysicsWorld>())
        p->remove(*this);
}

namespace {
// Most colliders sit on root objects, where world and local agree: no calls up the hierarchy.
Vec3 worldPosition(const Transform& t) {
    return t.parent() == nullptr ? t.localPosition : t.position();
}
Quat worldRotation(const Transform& t) {
    return t.parent() == nullptr ? t.localRotation : t.rotation();
}
Vec3 worldScale(const Transform& t) {
    return t.parent() == nullptr ? t.localScale : t.lossyScale();
}
} // namespace

WorldShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    const Vec3 s = worldScale(t);
    WorldShape out;
    out.kind = WorldShape::Kind::Sphere;
    out.sphere.center = center == Vec3::zero() ? worldPosition(t) : t.transformPoint(center);
    // A sphere stays a sphere under uneven scale: radius 0.5 with scale (1, -3, 2) gives 1.5.
    out.sphere.radius = std::abs(radius) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return out;
}

WorldShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    const Vec3 s = worldScale(t);
    const Quat q = worldRotation(t);
    WorldShape out;
    out.kind = WorldShape::Kind::Box;
    // The offset is scaled, then turned, then moved. With scale 2 and a quarter turn about z,
    // center (1, 0, 0) lands at position + (0, 2, 0).
    out.box.center = worldPosition(t) + q * Vec3::scale(s, center);
    rotationAxes(q, out.box.axis);
    // The absolute value keeps half extents from going negative under a mirroring scale: size 2
    // with scale -3 gives 3.
    out.box.halfExtents = {std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f,
                           std::abs(size.z * s.z) * 0.5f};
    return out;
}

} // namespace eng
