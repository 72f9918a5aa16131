#pragma once
#include <array>

#include "platform/core/math.hpp"

namespace eng {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// Column-major 4x4 matrix, the layout GL uniforms take.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 rotation(Quat q);
    static Mat4 scaling(Vec3 s);
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // Left-handed view space (looking along +z) to GL clip space.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);
    // Pixels with the origin bottom left to clip space.
    static Mat4 pixels(float width, float height);

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    // Inline: particles and ribbons go through these once per point every frame.
    Vec4 operator*(Vec4 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }
    // With the perspective divide.
    Vec3 transformPoint(Vec3 p) const {
        const Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
        const float w = r.w != 0 ? r.w : 1.0f;
        return {r.x / w, r.y / w, r.z / w};
    }
    // No translation.
    Vec3 transformVector(Vec3 v) const {
        const Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
        return {r.x, r.y, r.z};
    }
    // The inverse of a rotation-translation-scale matrix.
    Mat4 affineInverse() const;
};

} // namespace eng
