/*
 * Fits the picture to the screen through the resolution, the camera's viewport or the camera's
 * position. The first two are set once at start, while the scaler places its object anew in every
 * update from the position stored at start.
 */
#include "interface/screen_fit.hpp"

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/display_settings.hpp"

void CameraResponsive::start() {
    eng::display(world()).setResolution(1920, 1080, true);
}

void ExampleScript::start() {
    eng::display(world()).setResolution(640, 480, true);
}

void FixedResolution::start() {
    auto* camera = getComponent<eng::Camera>();
    const eng::Input& in = world().input();
    if (camera == nullptr || in.screenWidth <= 0 || in.screenHeight <= 0)
        return;
    // The screen's ratio over 2:3. A 1920 x 1080 screen gives about 2.67, so the viewport is 0.375
    // wide and starts at 0.3125.
    const float a =
        (static_cast<float>(in.screenWidth) / static_cast<float>(in.screenHeight)) / 0.6666667f;
    if (a < 1.0f)
        camera->rect = {0.0f, (1.0f - a) * 0.5f, 1.0f, a};
    else
        camera->rect = {(1.0f - 1.0f / a) * 0.5f, 0.0f, 1.0f / a, 1.0f};
}

void CameraAspectRatioScaler::start() {
    OriginPosition = transform().position();
}

void CameraAspectRatioScaler::update() {
    const eng::Input& in = world().input();
    if (ReferenceResolution.x == 0.0f || ReferenceResolution.y == 0.0f || in.screenWidth <= 0 ||
        in.screenHeight <= 0)
        return;
    const float screen = static_cast<float>(in.screenWidth) / static_cast<float>(in.screenHeight);
    // Zero on the reference ratio. With a 9:16 reference, a 3:4 screen gives 0.25, a quarter of
    // ZoomFactor along each axis; a narrower screen turns it negative.
    const float k = 1.0f - (ReferenceResolution.x / ReferenceResolution.y) / screen;
    eng::Transform& t = transform();
    // Measured from the stored origin, not the current position, so the offset does not add up
    // over frames.
    t.setPosition(OriginPosition + t.forward() * (k * ZoomFactor.z) +
                  t.right() * (k * ZoomFactor.x) + t.up() * (k * ZoomFactor.y));
}
