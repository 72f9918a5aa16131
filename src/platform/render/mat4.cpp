/*
 * Builds 4x4 transforms and projections, multiplies them and inverts affine ones. They act on
 * column vectors, with the translation in column 3, so in a * b it is b that applies first. Except
 * for perspective, the builders write only the entries that differ from the identity and rely on a
 * new Mat4 starting as one.
 */
#include "platform/render/mat4.hpp"

#include <cmath>

namespace eng {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// Expects a unit quaternion; another length skews the result. A quarter turn about z has zz = wz =
// 0.5, which takes the x axis to y.
Mat4 Mat4::rotation(Quat q) {
    Mat4 r;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    // Same as translation * rotation * scaling without the two products: scaling the columns
    // applies s before the turn.
    Mat4 r = rotation(q);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
    const float t = 1.0f / std::tan(fovYDegrees * 0.5f * 3.14159265f / 180.0f);
    Mat4 r;
    // Clears the identity's last 1, so that w becomes the view-space z alone.
    r.m.fill(0);
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // Maps n to -1 and f to 1 after the divide by w: with n = 1 and f = 3, depth 3 gives (2 * 3 -
    // 3) / 3 = 1. n and f must differ.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    r.at(3, 2) = 1.0f;
    return r;
}

Mat4 Mat4::orthographic(float halfHeight, float aspect, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 1.0f / (halfHeight * aspect);
    r.at(1, 1) = 1.0f / halfHeight;
    r.at(2, 2) = 2.0f / (f - n);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

// Takes (0, 0) to the corner (-1, -1) and (width, height) to (1, 1).
Mat4 Mat4::pixels(float width, float height) {
    Mat4 r;
    r.at(0, 0) = 2.0f / width;
    r.at(1, 1) = 2.0f / height;
    r.at(0, 3) = -1.0f;
    r.at(1, 3) = -1.0f;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.at(row, k) * b.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Mat4 Mat4::affineInverse() const {
    // Invert the 3x3 part by cofactors, then the translation.
    const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A nearly flat matrix gets an all-zero 3x3 part and no translation, where dividing would give
    // infinities.
    const float s = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    Mat4 r;
    r.at(0, 0) = (e * i - f * h) * s;
    r.at(0, 1) = (c * h - b * i) * s;
    r.at(0, 2) = (b * f - c * e) * s;
    r.at(1, 0) = (f * g - d * i) * s;
    r.at(1, 1) = (a * i - c * g) * s;
    r.at(1, 2) = (c * d - a * f) * s;
    r.at(2, 0) = (d * h - e * g) * s;
    r.at(2, 1) = (b * g - a * h) * s;
    r.at(2, 2) = (a * e - b * d) * s;
    const Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
    // Undoing p' = M p + t needs -M⁻¹ t, so the 3x3 part must be filled in first.
    const Vec3 it = r.transformVector(t);
    r.at(0, 3) = -it.x;
    r.at(1, 3) = -it.y;
    r.at(2, 3) = -it.z;
    return r;
}

} // namespace eng
