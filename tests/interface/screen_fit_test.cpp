// Screen fit and camera motion: the 2:3 viewport, the camera that keeps its framing, resolution
// requests, flying and dragged cameras, a scrolling texture, gradients and a waving sea.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "interface/camera_motion.hpp"
#include "interface/screen_fit.hpp"
#include "interface/surface_effects.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/display_settings.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/mesh_shapes.hpp"
#include "support/scene_fixture.hpp"

namespace {

// Sets the screen size that components read from the world's input; a change takes effect on the
// next stepped frame.
class ScreenFit : public SceneFixture {
protected:
    void screen(int w, int h) {
        world.input().screenWidth = w;
        world.input().screenHeight = h;
    }
};

TEST_F(ScreenFit, FixedResolutionBarsTheScreenTo2By3) {
    struct Case {
        int w, h;
        eng::ViewportRect rect;
    };
    // The viewport shrinks along one axis and is centred there. 900 x 1600 is narrower than 2:3,
    // so height = 0.5625 / 0.66667 = 0.84375 and y = (1 - 0.84375) / 2 = 0.078125. 900 x 1200 is
    // wider, so width = 0.66667 / 0.75 = 0.888889 and x = 0.0555556.
    const Case cases[] = {{1000, 1500, {0, 0, 1, 1}},
                          {900, 1600, {0, 0.078125f, 1, 0.84375f}},
                          {900, 1200, {0.0555556f, 0, 0.888889f, 1}}};
    for (const Case& c : cases) {
        // The size is set before the camera and its component exist, so each case checks the first
        // fit and not the response to a later resize.
        screen(c.w, c.h);
        eng::GameObject& o = makeObject("Camera");
        auto& camera = o.addComponent<eng::Camera>();
        o.addComponent<FixedResolution>();
        stepFrames(1);
        EXPECT_NEAR(camera.rect.x, c.rect.x, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(camera.rect.y, c.rect.y, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(camera.rect.width, c.rect.width, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(camera.rect.height, c.rect.height, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST_F(ScreenFit, TheScalerMovesOnlyOnAScreenOfAnotherRatio) {
    screen(1200, 1600); // 3:4, wider than the 9:16 reference
    eng::GameObject& o = makeObject("Camera");
    o.transform().localPosition = {1, 2, 3};
    auto& scaler = o.addComponent<CameraAspectRatioScaler>();
    // With ReferenceResolution left unset there is no ratio to compare with, so the camera must
    // stay put although the screen is 3:4.
    stepFrames(3);
    EXPECT_EQ(o.transform().position(), (eng::Vec3{1, 2, 3})) << "no reference, no move";
    scaler.ReferenceResolution = {900, 1600};
    scaler.ZoomFactor = {0, 0, -10};
    stepFrames(1);
    // The share of ZoomFactor applied is 1 - 0.5625 / 0.75 = 0.25, so z goes from 3 to 3 - 10 *
    // 0.25 = 0.5.
    const float k = 1.0f - (900.0f / 1600.0f) / (1200.0f / 1600.0f);
    EXPECT_NEAR(o.transform().position().z, 3.0f - 10.0f * k, 1e-4f);
    // At the reference ratio the share is 0 and z is 3 again, which shows that the offset is taken
    // from the starting position and does not build up frame by frame.
    screen(900, 1600);
    stepFrames(1);
    EXPECT_NEAR(o.transform().position().z, 3.0f, 1e-4f);
}

TEST_F(ScreenFit, ResolutionRequestsGoToTheDeviceTheLastOneWinning) {
    std::vector<eng::DisplaySettings::Resolution> asked;
    // The handler must be installed before the first frame, in which both components make their
    // requests.
    eng::display(world).setResolutionHandler(
        [&](const eng::DisplaySettings::Resolution& r) { asked.push_back(r); });
    eng::GameObject& o = makeObject("Screen");
    o.addComponent<CameraResponsive>();
    o.addComponent<ExampleScript>();
    stepFrames(1);
    // Requests arrive in the order the components were added: CameraResponsive asks for 1920 x
    // 1080, then ExampleScript for 640 x 480. Both reach the handler, and requestedResolution
    // keeps the later one.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].width, 1920);
    EXPECT_EQ(asked[0].height, 1080);
    EXPECT_TRUE(asked[1].fullScreen);
    EXPECT_EQ(eng::display(world).requestedResolution().width, 640);
}

TEST_F(ScreenFit, WithoutAFrontEndARequestIsOnlyLogged) {
    // No resolution handler is set here, so the request can only show up in the log, and as a
    // plain line instead of a warning.
    eng::log::Capture capture;
    makeObject("Screen").addComponent<ExampleScript>();
    stepFrames(1);
    EXPECT_TRUE(capture.contains("640 x 480"));
    EXPECT_TRUE(capture.warnings().empty());
}

TEST_F(ScreenFit, TheCameraFliesForwardByItsSpeed) {
    eng::GameObject& o = makeObject("Camera");
    // A yaw of 90 degrees turns forward from +z to +x, so movement along the world's z axis would
    // show up as an error in z.
    o.transform().localRotation = eng::Quat::euler(0, 90, 0);
    o.addComponent<cameraMovement>().cameraSpeed = 6.0f;
    stepSeconds(1.0);
    // One second at 6 units per second gives 6; the tolerance of 0.15 is 0.025 s of flight.
    EXPECT_NEAR(o.transform().position().x, 6.0f, 0.15f);
    EXPECT_NEAR(o.transform().position().z, 0.0f, 1e-3f);
}

class Dragged : public ScreenFit {
protected:
    // The rotation is set before the component is added, and the frame lets it take its starting
    // angles from there. Turn starts at 30 in every case.
    rotationCamera& make(float tiltDeg) {
        eng::GameObject& o = makeObject("Preview");
        o.transform().localRotation = eng::Quat::euler(tiltDeg, 30, 0);
        auto& r = o.addComponent<rotationCamera>();
        stepFrames(1);
        return r;
    }
    // Gives one frame of dragging with a finger down, then clears both touch and delta so that
    // later frames do not repeat the movement.
    void drag(float dx, float dy) {
        world.input().touches = {eng::Touch{}};
        world.input().pointerDelta = {dx, dy};
        stepFrames(1);
        world.input().touches.clear();
        world.input().pointerDelta = {};
    }
};

TEST_F(Dragged, TheTiltStopsAtItsLimitsAndComesBackFromThem) {
    struct Case {
        float startTilt;
        float dy;
        float tiltAfter;
    };
    // The drag's dy is subtracted from the tilt: 40 by 10 gives 30, and 0 by -5 gives 5. A step
    // that would leave the range 0 to 80 is dropped.
    const Case cases[] = {
        {40, 10, 30}, // inside: any way
        {80, -5, 80}, // at MaxX, tilting further down is ignored
        {80, 5, 75},  // and tilting back is taken
        {0, 5, 0},    // at MinX, further up is ignored
        {0, -5, 5},   // back is taken
    };
    for (const Case& c : cases) {
        rotationCamera& r = make(c.startTilt);
        EXPECT_NEAR(r.tilt(), c.startTilt, 1e-3f);
        EXPECT_NEAR(r.turn(), 30.0f, 1e-3f);
        drag(2.0f, c.dy);
        EXPECT_NEAR(r.tilt(), c.tiltAfter, 1e-3f) << c.startTilt << " by " << c.dy;
        // The turn adds dx, 30 + 2 = 32, even in the cases where the tilt is refused: the limits
        // hold for one axis only.
        EXPECT_NEAR(r.turn(), 32.0f, 1e-3f);
        world.destroy(r.gameObject());
    }
}

TEST_F(Dragged, WithoutAFingerNothingTurns) {
    rotationCamera& r = make(20);
    // The pointer moves but no touch is present, as with a mouse that only hovers.
    world.input().pointerDelta = {50, 50};
    stepFrames(2);
    EXPECT_NEAR(r.turn(), 30.0f, 1e-3f);
    EXPECT_NEAR(r.tilt(), 20.0f, 1e-3f);
}

TEST_F(ScreenFit, TheTextureScrollsWithGameTime) {
    eng::GameObject& o = makeObject("Sky");
    auto& renderer = o.addComponent<eng::MeshRenderer>();
    auto& scroll = o.addComponent<ScrollingTexture>();
    // Only scrollY is set; the 0.5 expected for x below is the component's default.
    scroll.scrollY = -0.25f;
    stepSeconds(2.0);
    // The offset is speed times the world's time, so t is read from the world instead of being
    // assumed to be exactly 2. Near t = 2 it is about (1, -0.5), with no wrapping at 1.
    const auto t = static_cast<float>(world.time().time);
    EXPECT_FLOAT_EQ(renderer.material.textureOffset.x, t * 0.5f);
    EXPECT_FLOAT_EQ(renderer.material.textureOffset.y, t * -0.25f);
    world.setTimeScale(0.0f);
    const eng::Vec2 held = renderer.material.textureOffset;
    stepFrames(5);
    EXPECT_EQ(renderer.material.textureOffset, held);
}

TEST(GradientBlend, RunsStartToEndAcrossAndEndToStartUp) {
    Gradient g;
    g.StartColor = {1, 0, 0, 1};
    g.EndColor = {0, 0, 1, 1};
    // Corners in order: bottom left, bottom right, top left, top right, on a quad 10 wide and 20
    // high.
    std::vector<Gradient::Vertex> quad = {
        {{0, 0, 0}, {}}, {{10, 0, 0}, {}}, {{0, 20, 0}, {}}, {{10, 20, 0}, {}}};
    g.GradientType = Gradient::Type::Horizontal;
    g.ModifyVertices(quad);
    EXPECT_EQ(quad[0].color, g.StartColor) << "left edge";
    EXPECT_EQ(quad[1].color, g.EndColor) << "right edge";
    g.GradientType = Gradient::Type::Vertical;
    g.ModifyVertices(quad);
    EXPECT_EQ(quad[0].color, g.EndColor) << "bottom edge";
    EXPECT_EQ(quad[2].color, g.StartColor) << "top edge";
    // The offset is subtracted from the position along the blend: the bottom gives 0 - 0.5,
    // clamped to 0, and the top gives 1 - 0.5 = 0.5, hence half of StartColor's red.
    g.Offset = 0.5f;
    g.ModifyVertices(quad);
    EXPECT_EQ(quad[0].color, g.EndColor) << "clamped below 0";
    EXPECT_FLOAT_EQ(quad[2].color.r, 0.5f) << "the top is half way";

    // Both vertices share x and y, so the height is zero and a position cannot be found by
    // dividing by it. The blend falls back to 0.5 instead.
    std::vector<Gradient::Vertex> flat = {{{3, 5, 0}, {}}, {{3, 5, 1}, {}}};
    g.Offset = 0.0f;
    g.ModifyVertices(flat);
    EXPECT_FLOAT_EQ(flat[0].color.r, 0.5f) << "no spread: the middle of the blend";
    std::vector<Gradient::Vertex> none;
    g.ModifyVertices(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(ScreenFit, AGradientRecoloursItsMeshWhenTheMeshIsRebuilt) {
    eng::GameObject& o = makeObject("Panel");
    auto mesh = std::make_shared<eng::Mesh>(eng::shapes::plane(10, 10, 2, 2));
    auto& renderer = o.addComponent<eng::MeshRenderer>(mesh);
    auto& g = o.addComponent<Gradient>();
    g.GradientType = Gradient::Type::Horizontal;
    stepFrames(1);
    ASSERT_EQ(renderer.mesh->colors.size(), renderer.mesh->vertices.size());
    // Read after the gradient has coloured the mesh, so its own recolouring must not count as a
    // change that sets off another one on the next frame.
    const std::uint64_t version = renderer.mesh->version();
    stepFrames(3);
    EXPECT_EQ(renderer.mesh->version(), version) << "untouched mesh, no work";
    // Moving vertex 0 to x = -20 makes it the left edge of a plane 10 wide, so a recolour must
    // give it exactly StartColor. markChanged reports the edit.
    renderer.mesh->vertices[0].x = -20.0f;
    renderer.mesh->markChanged();
    stepFrames(1);
    EXPECT_EQ(renderer.mesh->colors[0], g.StartColor);
}

TEST_F(ScreenFit, TheSeaHasFlatFacetsAndCircularWaves) {
    eng::GameObject& cameraObject = makeObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<eng::Camera>();
    eng::GameObject& o = makeObject("Water");
    auto shared = std::make_shared<eng::Mesh>(eng::shapes::plane(8, 8, 4, 4));
    // Counted before Water runs, because Water replaces the renderer's mesh with its own. Corners
    // no longer share vertices there, which is what gives each triangle a flat face.
    const std::size_t corners = shared->indices.size();
    auto& renderer = o.addComponent<eng::MeshRenderer>(shared);
    auto& water = o.addComponent<Water>();
    stepFrames(3);
    ASSERT_EQ(renderer.mesh->vertices.size(), corners) << "a vertex per triangle corner";
    EXPECT_NE(renderer.mesh.get(), shared.get());
    for (std::size_t i = 0; i < corners; ++i)
        EXPECT_EQ(renderer.mesh->indices[i], i);
    const auto t = static_cast<float>(world.time().time);
    // Height is 0.48 * sin(2π * (0.53 t + d / 0.71)), with d the flat distance to waveSource1. The
    // fmod only removes whole turns; d = 0.355, for example, is half a turn. The vertex's y is
    // left out of the distance so that its own wave does not feed back.
    for (const eng::Vec3& v : water.vertices()) {
        const float d = std::fmod(eng::Vec3::distance({v.x, 0, v.z}, water.waveSource1), 0.71f);
        EXPECT_NEAR(v.y, 0.48f * std::sin(0.53f * t * 2 * 3.1415927f + d / 0.71f * 2 * 3.1415927f),
                    1e-4f);
    }
    EXPECT_TRUE(renderer.mesh->dynamic);
    EXPECT_TRUE(eng::display(world).isKeywordEnabled("WATER_EDGEBLEND_ON"));
    EXPECT_NE(camera.depthTextureMode & 1, 0);
}

TEST_F(ScreenFit, WithoutDepthTexturesTheSeaRunsWithoutEdgeBlendFromItsFirstFrame) {
    // Support is switched off before Water exists, so its very first frame must already clear
    // edgeBlend and leave the keyword disabled.
    eng::display(world).supportsDepthTextures = false;
    eng::GameObject& o = makeObject("Water");
    o.addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(eng::shapes::plane(4, 4)));
    auto& water = o.addComponent<Water>();
    stepFrames(1);
    EXPECT_FALSE(water.edgeBlend);
    EXPECT_FALSE(eng::display(world).isKeywordEnabled("WATER_EDGEBLEND_ON"));
}

} // namespace
