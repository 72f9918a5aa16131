/*
 * Refits an orthographic camera to the interface's reference screen, doing the work only when the
 * screen size changes.
 */
#include "interface/ui_camera_fit.hpp"

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui_layout.hpp"

void UiCameraFit::fit() {
    const eng::Input& in = world().input();
    if (in.screenWidth == width_ && in.screenHeight == height_)
        return;
    width_ = in.screenWidth;
    height_ = in.screenHeight;
    auto* camera = getComponent<eng::Camera>();
    if (camera == nullptr || width_ <= 0 || height_ <= 0)
        return;
    const eng::UiLayout layout = eng::UiLayout::fit(width_, height_);
    // The reference screen is centred on the real one, and so is the camera.
    camera->orthographic = true;
    // The size is half the visible height in reference pixels: a 1080-pixel screen at scale 2
    // shows 540 of them, so the size is 270.
    camera->orthographicSize = static_cast<float>(height_) / layout.scale * 0.5f;
    transform().localPosition = {eng::kUiReferenceWidth * 0.5f, eng::kUiReferenceHeight * 0.5f,
                                 -100.0f};
}
