/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and finds a world's cameras. World and viewport points meet in view space: one
 * direction divides by the view's half height at the point's depth, the other multiplies by it.
 * The clamped pixel rectangle feeds both the aspect and the screen conversions, so they agree on
 * what is visible. The lookups walk the render registry, which a camera joins in onEnable.
 */
#include "platform/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/render/render_registry.hpp"

namespace eng {
namespace {

// Half the view's height at distance 1, from the full vertical angle: 90 degrees gives 1.
float tanHalfFov(float degrees) {
    return std::tan(degrees * 0.5f * 3.14159265f / 180.0f);
}

} // namespace

PixelRect Camera::pixelRect() const {
    const Input& in = world().input();
    const float w = static_cast<float>(in.screenWidth), h = static_cast<float>(in.screenHeight);
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The far edges are clamped rather than the size, so a part off screen is cut away: x -0.25
    // with width 0.5 on an 800 pixel wide screen leaves pixels 0 to 200.
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
    const PixelRect r = pixelRect();
    // An empty rectangle counts as square, so nobody divides by a zero aspect.
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    // The camera's scale does not stretch what it sees.
    return Mat4::trs(transform().position(), transform().rotation(), Vec3::one()).affineInverse();
}

Mat4 Camera::projectionMatrix() const {
    // A far plane at or before the near one would leave no depth range, so it is raised to just
    // past it.
    const float n = nearClipPlane, f = std::max(farClipPlane, nearClipPlane + 1e-3f);
    return orthographic ? Mat4::orthographic(orthographicSize, aspect(), n, f)
                        : Mat4::perspective(fieldOfView, aspect(), n, f);
}

Vec3 Camera::worldToViewportPoint(Vec3 p) const {
    const Vec3 v = transform().rotation().inverse() * (p - transform().position());
    const float a = aspect();
    float halfH = orthographicSize;
    if (!orthographic) {
        // Points on the camera plane have no projection; keep the numbers finite.
        const float z = std::fabs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
        // Negative behind the camera, which mirrors such points, so callers must check the
        // returned z. With 90 degrees and z 10 this is 10, and v.y 5 lands at 0.75.
        halfH = z * tanHalfFov(fieldOfView);
    }
    return {0.5f + 0.5f * v.x / (halfH * a), 0.5f + 0.5f * v.y / halfH, v.z};
}

Vec3 Camera::viewportToView(Vec3 vp) const {
    const float halfH = orthographic ? orthographicSize : vp.z * tanHalfFov(fieldOfView);
    return {(vp.x * 2.0f - 1.0f) * halfH * aspect(), (vp.y * 2.0f - 1.0f) * halfH, vp.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 vp) const {
    return transform().position() + transform().rotation() * viewportToView(vp);
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
    const PixelRect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 vp) const {
    const PixelRect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 p) const {
    return viewportToScreenPoint(worldToViewportPoint(p));
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
    return viewportToWorldPoint(screenToViewportPoint(s));
}

Ray Camera::screenPointToRay(Vec2 s) const {
    const Vec3 nearPoint = screenToWorldPoint({s.x, s.y, nearClipPlane});
    if (orthographic)
        return {nearPoint, transform().forward().normalized()};
    // Perspective rays fan out, so a second point one unit deeper gives the direction.
    const Vec3 farPoint = screenToWorldPoint({s.x, s.y, nearClipPlane + 1.0f});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

void Camera::onEnable() {
    renderRegistry(world()).cameras.add(*this);
}

// The registry is a cache of the scene, so reading it leaves the world as it was.
Camera* Camera::main(const World& world) {
    Camera* found = nullptr;
    renderRegistry(const_cast<World&>(world)).cameras.forEach([&](Camera& c) {
        // The lowest creation index wins whatever order the registry visits in; on a tie the first
        // visited stays.
        if (c.gameObject().compareTag("MainCamera") &&
            (found == nullptr ||
             c.gameObject().creationIndex() < found->gameObject().creationIndex()))
            found = &c;
    });
    return found;
}

std::vector<Camera*> Camera::allCameras(const World& world) {
    std::vector<Camera*> out;
    allCameras(world, out);
    return out;
}

void Camera::allCameras(const World& world, std::vector<Camera*>& out) {
    out.clear();
    renderRegistry(const_cast<World&>(world)).cameras.forEach([&](Camera& c) {
        out.push_back(&c);
    });
    // Depth, then creation; one object's cameras in the order they were added. An insertion
    // sort: a scene has a few cameras, and a stable sort's buffer would allocate every frame.
    auto before = [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth)
            return a->depth < b->depth;
        return a->gameObject().creationIndex() < b->gameObject().creationIndex();
    };
    // Swapping only on a strict before leaves equal cameras in registry order. Depths 2, 0, 1
    // become 0, 2, 1, then 0, 1, 2.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t k = i; k > 0 && before(out[k], out[k - 1]); --k)
            std::swap(out[k], out[k - 1]);
}

} // namespace eng
