/*
 * Holds the box side of the shape tests: bounds, nearest point, sphere against box and box against
 * box. The code relies on the three axes being perpendicular unit vectors, so that a dot product
 * with one is a distance along it; rotationAxes yields such axes from a unit quaternion.
 */
#include "platform/physics/geometry.hpp"

#include <cmath>

namespace eng {

Aabb OrientedBox::bounds() const {
    Vec3 e;
    for (int i = 0; i < 3; ++i) {
        // The box reaches farthest along a world axis when all three contributions add up, hence
        // the absolute values. Half extents 2 and 1 turned 45 degrees in the xy plane give e.x =
        // 1.41 + 0.71 = 2.12.
        const Vec3 a = axis[i] * (i == 0 ? halfExtents.x : i == 1 ? halfExtents.y : halfExtents.z);
        e.x += std::abs(a.x);
        e.y += std::abs(a.y);
        e.z += std::abs(a.z);
    }
    return {center, e};
}

Vec3 OrientedBox::closestPoint(Vec3 p) const {
    const Vec3 d = p - center;
    const float h[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    Vec3 out = center;
    // Clamping limits each coordinate to the box; a point inside is not clamped and comes back as
    // itself, up to rounding.
    for (int i = 0; i < 3; ++i)
        out += axis[i] * clamp(Vec3::dot(d, axis[i]), -h[i], h[i]);
    return out;
}

void rotationAxes(Quat q, Vec3 (&axes)[3]) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    axes[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    axes[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    axes[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
}

bool overlaps(const SphereShape& s, const OrientedBox& b) {
    // Squared lengths spare a square root. A centre inside the box is at distance zero, so it
    // overlaps.
    return (b.closestPoint(s.center) - s.center).sqrMagnitude() <= s.radius * s.radius;
}

bool overlaps(const OrientedBox& a, const OrientedBox& b) {
    // Works in a's frame, after Ericson's "Real-Time Collision Detection", 4.4.1.
    const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    // Keeps near-parallel edge pairs, whose cross product is almost zero, from reporting a
    // separation that rounding made up.
    constexpr float kEpsilon = 1e-6f;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vec3::dot(a.axis[i], b.axis[j]);
            absR[i][j] = std::abs(r[i][j]) + kEpsilon;
        }
    const Vec3 d = b.center - a.center;
    const float t[3] = {Vec3::dot(d, a.axis[0]), Vec3::dot(d, a.axis[1]), Vec3::dot(d, a.axis[2])};

    // Face normals of a: the centre distance is held against a's half size plus b's reach along
    // that normal. Two aligned boxes of half size 1 separate at 2.5, since 2.5 > 2.
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // The centre offset, held in a's frame, is turned onto b's axis j.
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + eb[j])
            return false;
    }
    // Axis a_i x b_j.
    for (int i = 0; i < 3; ++i) {
        // In a's frame the cross product has no component along i, so ea[i] drops out and the
        // other two axes carry the test. For i = 0 the axis is (0, -r[2][j], r[1][j]). It is not
        // normalised, which is harmless because both sides of the comparison scale with its
        // length.
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb)
                return false;
        }
    }
    return true;
}

} // namespace eng
