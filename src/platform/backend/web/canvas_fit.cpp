/*
 * Converts between the page's CSS pixels and the drawing buffer's pixels, without keeping any
 * state. Both conversions take their scale from the buffer and box sizes rather than the device's
 * pixel ratio, so the ratio's cap and the rounding are already accounted for.
 */
#include "platform/backend/web/canvas_fit.hpp"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

int pixels(double css, double ratio) {
    const double v = std::round(css * ratio);
    // NaN fails this comparison and gives 1, as zero and negative sizes do. The upper limit is
    // applied before the cast.
    return v >= 1.0 ? static_cast<int>(std::min(v, 16384.0)) : 1;
}

Vec2 scaleOf(const CanvasBox& box, PixelSize buffer) {
    return {box.width > 0 ? static_cast<float>(buffer.width / box.width) : 1.0f,
            box.height > 0 ? static_cast<float>(buffer.height / box.height) : 1.0f};
}

} // namespace

PixelSize drawingBufferSize(double cssWidth, double cssHeight, double devicePixelRatio,
                            double maxRatio) {
    double ratio = devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1;
    // A canvas 390 wide at ratio 3 with a maximum of 2 gets 780 pixels; a maximum of 0 sets no
    // cap.
    if (maxRatio > 0)
        ratio = std::min(ratio, maxRatio);
    return {pixels(cssWidth, ratio), pixels(cssHeight, ratio)};
}

Vec2 pageToScreen(double clientX, double clientY, const CanvasBox& box, PixelSize buffer) {
    const Vec2 s = scaleOf(box, buffer);
    const auto x = static_cast<float>(clientX - box.left) * s.x;
    const auto y = static_cast<float>(clientY - box.top) * s.y;
    return {x, static_cast<float>(buffer.height) - y};
}

Vec2 pageDeltaToScreen(double dx, double dy, const CanvasBox& box, PixelSize buffer) {
    const Vec2 s = scaleOf(box, buffer);
    return {static_cast<float>(dx) * s.x, -static_cast<float>(dy) * s.y};
}

} // namespace eng
