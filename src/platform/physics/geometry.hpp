#pragma once
#include <cmath>

#include "platform/core/math.hpp"

namespace eng {

// An axis-aligned box in world space.
struct Aabb {
    Vec3 center;
    Vec3 extents; // half the size on each axis

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool intersects(const Aabb& o) const {
        return std::abs(center.x - o.center.x) <= extents.x + o.extents.x &&
               std::abs(center.y - o.center.y) <= extents.y + o.extents.y &&
               std::abs(center.z - o.center.z) <= extents.z + o.extents.z;
    }
    bool contains(Vec3 p) const {
        return std::abs(p.x - center.x) <= extents.x && std::abs(p.y - center.y) <= extents.y &&
               std::abs(p.z - center.z) <= extents.z;
    }
};

// A box in world space: a centre, three unit axes and the half size along each.
struct OrientedBox {
    Vec3 center;
    Vec3 axis[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    Vec3 halfExtents;

    Aabb bounds() const;
    // The point of the box (surface or inside) nearest to p.
    Vec3 closestPoint(Vec3 p) const;
};

struct SphereShape {
    Vec3 center;
    float radius = 0;

    Aabb bounds() const { return {center, {radius, radius, radius}}; }
};

// The world-space shape of a collider for one moment. Touching counts as overlapping in
// every test below.
struct WorldShape {
    enum class Kind : unsigned char { Sphere, Box };
    Kind kind = Kind::Sphere;
    SphereShape sphere; // when kind is Sphere
    OrientedBox box;    // when kind is Box

    Aabb bounds() const { return kind == Kind::Sphere ? sphere.bounds() : box.bounds(); }
};

inline bool overlaps(const SphereShape& a, const SphereShape& b) {
    const float r = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() <= r * r;
}
bool overlaps(const SphereShape& s, const OrientedBox& b);
// Separating axes: three face normals of each box and the nine edge-pair cross products.
bool overlaps(const OrientedBox& a, const OrientedBox& b);
inline bool overlaps(const WorldShape& a, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Sphere)
        return b.kind == K::Sphere ? overlaps(a.sphere, b.sphere) : overlaps(a.sphere, b.box);
    return b.kind == K::Sphere ? overlaps(b.sphere, a.box) : overlaps(a.box, b.box);
}

// The unit axes of a rotation (its images of right, up and forward).
void rotationAxes(Quat q, Vec3 (&axes)[3]);

} // namespace eng
