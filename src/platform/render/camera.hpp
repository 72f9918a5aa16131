#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/mat4.hpp"

namespace eng {

class World;

// Part of the screen in fractions of its width and height, origin bottom left.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    friend bool operator==(ViewportRect, ViewportRect) = default;
};

// Screen pixels, origin bottom left.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
    Vec3 point(float distance) const { return origin + direction * distance; }
};

// Looks along its object's forward axis (+z) with the object's up as the screen's up. The
// screen is the one in the world's Input (the backend keeps its size current).
//
// Points in conversions are Vec3: screen points are pixels (x, y) with z the distance in
// front of the camera along its forward axis; viewport points are fractions of the camera's
// own rectangle, with the same z.
class Camera : public Component {
public:
    enum class Clear {
        Sky,        // the game's dark starry sky
        SolidColor, // backgroundColor
        Depth,      // keep the colour of cameras drawn before, clear only the depth
        Nothing,
    };

    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height, in world units
    float fieldOfView = 60.0f;     // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ViewportRect rect;
    // The night blue the sky is shaded from.
    static constexpr Color kNightSky{0.02f, 0.03f, 0.08f, 1.0f};

    Clear clearFlags = Clear::Sky;
    Color backgroundColor = kNightSky;
    float depth = 0.0f; // cameras draw in increasing depth; later ones on top
    // Extra buffers effects ask for (a depth texture, say). The renderer needs none of them.
    int depthTextureMode = 0;

    // The viewport rectangle clamped to the screen, in pixels.
    PixelRect pixelRect() const;
    float aspect() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;
    // From the near plane through the screen point.
    Ray screenPointToRay(Vec2 screen) const;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main(const World& world);
    // Every enabled camera on an active object, in drawing order (depth, then creation).
    static std::vector<Camera*> allCameras(const World& world);
    // The same into `out`, which keeps its storage from frame to frame.
    static void allCameras(const World& world, std::vector<Camera*>& out);

    // Signs in with the world's render registry; an override must call it.
    void onEnable() override;

private:
    template <class> friend class Registry;
    bool listed_ = false;
    // View space (left-handed, looking along +z) of a viewport point.
    Vec3 viewportToView(Vec3 viewport) const;
};

} // namespace eng
