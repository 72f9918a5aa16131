/*
 * Checks the conversions between world, viewport and screen points, and how cameras are selected
 * and ordered. The fixture sets a 1080 by 1920 screen, and each test places cameras in the scene
 * and compares their results with worked numbers or with each other. World points go through the
 * camera's pose and projection to a viewport from 0 to 1, then through its rectangle to pixels,
 * while z carries the depth unchanged between viewport and screen. The way back needs that depth,
 * so the tests pass it along as the third coordinate.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "support/scene_fixture.hpp"

namespace {

using eng::Camera;
using eng::Vec3;

// The tolerance is absolute. Round trips pass a looser one, as their float errors add up.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public SceneFixture {
protected:
    void SetUp() override {
        // The expected pixel values below are worked out for this size.
        world.input().screenWidth = 1080;
        world.input().screenHeight = 1920;
    }
    // The default tag makes the camera a candidate for `Camera::main`; tests pass another to rule
    // it out.
    Camera& makeCamera(Vec3 position, eng::Quat rotation, const char* tag = "MainCamera") {
        eng::GameObject& o = makeObject("Camera");
        o.setTag(tag);
        o.transform().localPosition = position;
        o.transform().localRotation = rotation;
        return o.addComponent<Camera>();
    }
};

struct ViewportCase {
    eng::ViewportRect rect;
    eng::PixelRect pixels;
};

TEST_F(CameraTest, ViewportRectBecomesPixelsClampedToTheScreen) {
    // The last two rectangles stick out and are cut, not moved: from -0.25 to 0.25 leaves 0 to 270
    // pixels, and from 0.75 to 1.25 leaves 810 to 1080.
    const ViewportCase cases[] = {
        {{0, 0, 1, 1}, {0, 0, 1080, 1920}},
        // A 2:3 picture with bars above and below on a 9:16 screen.
        {{0, 0.078125f, 1, 0.84375f}, {0, 150, 1080, 1620}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {540, 960, 540, 960}},
        {{-0.25f, 0, 0.5f, 1}, {0, 0, 270, 1920}},
        {{0.75f, 0.9f, 0.5f, 0.5f}, {810, 1728, 270, 192}},
    };
    Camera& cam = makeCamera({}, {});
    for (const ViewportCase& c : cases) {
        cam.rect = c.rect;
        const eng::PixelRect p = cam.pixelRect();
        EXPECT_NEAR(p.x, c.pixels.x, 1e-2f) << c.rect.x << "," << c.rect.y;
        EXPECT_NEAR(p.y, c.pixels.y, 1e-2f);
        EXPECT_NEAR(p.width, c.pixels.width, 1e-2f);
        EXPECT_NEAR(p.height, c.pixels.height, 1e-2f);
        // The aspect follows the cut rectangle: 270 / 1920 in the fourth case, not the 540 / 1920
        // of the width asked for.
        EXPECT_NEAR(cam.aspect(), c.pixels.width / c.pixels.height, 1e-4f);
    }
}

TEST_F(CameraTest, ScreenToViewportIsRelativeToTheCamerasOwnRect) {
    Camera& cam = makeCamera({}, {});
    cam.rect = {0.5f, 0.25f, 0.5f, 0.5f}; // pixels x 540..1080, y 480..1440
    expectNear(cam.screenToViewportPoint({540, 480, 7}), {0, 0, 7});
    expectNear(cam.screenToViewportPoint({1080, 1440, 0}), {1, 1, 0});
    expectNear(cam.screenToViewportPoint({810, 960, 2}), {0.5f, 0.5f, 2});
    // Points outside the rectangle are not clamped: (0 - 540) / 540 = -1 and (0 - 480) / 960 =
    // -0.5.
    expectNear(cam.screenToViewportPoint({0, 0, 0}), {-1, -0.5f, 0});
    expectNear(cam.viewportToScreenPoint({0.5f, 0.5f, 3}), {810, 960, 3});
}

// Looking straight down on the flight plane, screen up is world +z: a touch in the middle of
// the screen at depth d lands d units below the camera, and higher touches land further ahead.
TEST_F(CameraTest, TopDownCameraProjectsTouchesOntoTheFlightPlane) {
    Camera& cam = makeCamera({0, 59.706f, -6}, eng::Quat::euler(90, 0, 0));
    expectNear(cam.screenToWorldPoint({540, 960, 23}), {0, 36.706f, -6});
    const Vec3 upper = cam.screenToWorldPoint({540, 1920, 23});
    const Vec3 right = cam.screenToWorldPoint({1080, 960, 23});
    // The top edge lies 30 degrees off the view axis, half of a vertical field of view of 60, so
    // it is about 13.28 ahead at depth 23.
    EXPECT_NEAR(upper.z - (-6.0f), 23.0f * std::tan(30.0f * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_NEAR(upper.y, 36.706f, 1e-3f);
    EXPECT_GT(right.x, 0.0f);
    // Half the width against half the height at the same depth is the aspect of the screen,
    // 0.5625.
    EXPECT_NEAR(right.x / (upper.z + 6.0f), 1080.0f / 1920.0f, 1e-3f);
}

struct RoundTripCase {
    const char* name;
    bool orthographic;
    eng::ViewportRect rect;
    Vec3 position;
    Vec3 euler;
};

TEST_F(CameraTest, WorldToScreenAndBackIsTheSamePoint) {
    const RoundTripCase cases[] = {
        {"perspective", false, {0, 0, 1, 1}, {0, 0, -10}, {0, 0, 0}},
        {"perspective top-down", false, {0, 0, 1, 1}, {0, 59.7f, -6}, {90, 0, 0}},
        {"perspective tilted in a corner",
         false,
         {0.1f, 0.2f, 0.5f, 0.6f},
         {3, 4, 5},
         {30, 45, 10}},
        {"orthographic", true, {0, 0, 1, 1}, {0, 10, 0}, {90, 0, 0}},
        {"orthographic letterboxed", true, {0, 0.078125f, 1, 0.84375f}, {1, 2, 3}, {10, 20, 30}},
    };
    const Vec3 points[] = {{0, 0, 0}, {1.5f, -2, 4}, {-3, 36.7f, 2}, {0.2f, 0.3f, 25}};
    for (const RoundTripCase& c : cases) {
        Camera& cam = makeCamera(c.position, eng::Quat::euler(c.euler.x, c.euler.y, c.euler.z));
        cam.orthographic = c.orthographic;
        cam.orthographicSize = 8;
        cam.rect = c.rect;
        for (Vec3 p : points) {
            const Vec3 s = cam.worldToScreenPoint(p);
            // A perspective view divides by depth, so points at or behind the camera are skipped.
            // An orthographic view does not, and has to bring them back too.
            if (!c.orthographic && s.z <= 0)
                continue; // behind the camera
            SCOPED_TRACE(c.name);
            expectNear(cam.screenToWorldPoint(s), p, 2e-3f);
            expectNear(cam.viewportToWorldPoint(cam.worldToViewportPoint(p)), p, 2e-3f);
            // z is the distance along the view axis.
            EXPECT_NEAR(s.z, Vec3::dot(p - c.position, cam.transform().forward()), 1e-3f);
        }
        // Each case has its own camera, and the frame step lets the destruction take effect before
        // the next is made.
        world.destroy(cam.gameObject());
        stepFrames(1);
    }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithTheConversions) {
    Camera& cam = makeCamera({1, 2, -8}, eng::Quat::euler(15, -20, 0));
    cam.rect = {0.2f, 0.1f, 0.6f, 0.8f};
    for (bool ortho : {false, true}) {
        cam.orthographic = ortho;
        // Applied from right to left: world to camera first, then the projection.
        const eng::Mat4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
        const Vec3 p{0.5f, 1.0f, 3.0f};
        const Vec3 ndc = vp.transformPoint(p);
        const Vec3 v = cam.worldToViewportPoint(p);
        // The matrix yields -1 to 1 where the viewport has 0 to 1, so 0.5 must match 0.
        EXPECT_NEAR(ndc.x, v.x * 2 - 1, 1e-4f) << ortho;
        EXPECT_NEAR(ndc.y, v.y * 2 - 1, 1e-4f) << ortho;
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST_F(CameraTest, ScreenPointRayStartsOnTheNearPlaneAndGoesThroughThePoint) {
    Camera& cam = makeCamera({0, 0, -10}, {});
    const eng::Ray ray = cam.screenPointToRay({800, 1500});
    const Vec3 far = cam.screenToWorldPoint({800, 1500, 40});
    // The camera looks along +z, so its near plane has one z for every pixel. A start at a fixed
    // distance from the camera would miss it away from the centre.
    EXPECT_NEAR(ray.origin.z, -10 + cam.nearClipPlane, 1e-4f);
    // Walking the plain distance to the point has to end on it, which needs a direction of unit
    // length.
    expectNear(ray.point(Vec3::distance(ray.origin, far)), far, 2e-3f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera& other = makeCamera({}, {}, "Untagged");
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera& first = makeCamera({}, {});
    Camera& second = makeCamera({}, {});
    EXPECT_EQ(Camera::main(world), &first);
    // Disabling the component and, below, deactivating the object each take a camera out of the
    // choice.
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &second);
    second.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
    (void)other;
}

TEST_F(CameraTest, CamerasDrawInDepthOrderThenCreationOrder) {
    Camera& a = makeCamera({}, {});
    Camera& b = makeCamera({}, {});
    Camera& c = makeCamera({}, {});
    a.depth = 2;
    b.depth = -1;
    c.depth = 2;
    // The lowest depth comes first. The first and third camera tie at 2 and keep the order in
    // which they were made.
    EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{&b, &a, &c}));
}

} // namespace
