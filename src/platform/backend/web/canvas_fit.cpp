/*
 * Sizes the canvas's drawing buffer and carries page positions and movements into its pixels. Both
 * mappings undo the canvas's quarter turn first, then scale by buffer size over box size, then
 * turn y upwards. They keep no state, so the box and buffer size passed in must belong together.
 */
#include "platform/backend/web/canvas_fit.hpp"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

int pixels(double css, double ratio) {
    const double v = std::round(css * ratio);
    // A NaN fails this comparison and gives 1; the cap comes before the cast, so a huge value
    // still fits an int.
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
    if (maxRatio > 0)
        ratio = std::min(ratio, maxRatio);
    return {pixels(cssWidth, ratio), pixels(cssHeight, ratio)};
}

// A page offset from the box's corner as an offset in the canvas's own CSS pixels (y down).
Vec2 unturned(double dx, double dy, const CanvasBox& box, bool offset) {
    // With a box 400 wide, page offset (0, 0) becomes (400, 0), the picture's top right. A
    // movement has no corner to count from, so it leaves the width out.
    if (box.turn == 1)
        return {static_cast<float>((offset ? box.width : 0.0) - dy), static_cast<float>(dx)};
    if (box.turn == -1)
        return {static_cast<float>(dy), static_cast<float>((offset ? box.height : 0.0) - dx)};
    return {static_cast<float>(dx), static_cast<float>(dy)};
}

Vec2 pageToScreen(double clientX, double clientY, const CanvasBox& box, PixelSize buffer) {
    const Vec2 s = scaleOf(box, buffer);
    const Vec2 c = unturned(clientX - box.left, clientY - box.top, box, true);
    return {c.x * s.x, static_cast<float>(buffer.height) - c.y * s.y};
}

Vec2 pageDeltaToScreen(double dx, double dy, const CanvasBox& box, PixelSize buffer) {
    const Vec2 s = scaleOf(box, buffer);
    const Vec2 c = unturned(dx, dy, box, false);
    return {c.x * s.x, -c.y * s.y};
}

} // namespace eng
