#pragma once
#include "platform/core/math.hpp"

namespace eng {

// Where the canvas sits on the page, in CSS pixels from the top left of the viewport. A phone
// held sideways shows the portrait game turned a quarter, as a portrait app stays on a turned
// phone: `turn` 1 has the picture's top at the page's left, -1 at its right, 0 upright. `left`
// and `top` are the page corner the turned canvas covers; `width` and `height` its own size.
struct CanvasBox {
    double left = 0, top = 0, width = 0, height = 0;
    int turn = 0;
};

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The drawing buffer for a canvas box: one pixel per device pixel, so text stays sharp on a
// phone, but at most `maxRatio` per CSS pixel (phones go to 3 and more, where the full-screen
// sky costs far more than anyone can see). Never below 1 x 1.
PixelSize drawingBufferSize(double cssWidth, double cssHeight, double devicePixelRatio,
                            double maxRatio);

// A page point (CSS pixels, as events give them) in the drawing buffer's pixels, origin at the
// bottom left, as the world's Input wants.
Vec2 pageToScreen(double clientX, double clientY, const CanvasBox& box, PixelSize buffer);

// A movement in CSS pixels (y down) as a movement in buffer pixels (y up).
Vec2 pageDeltaToScreen(double dx, double dy, const CanvasBox& box, PixelSize buffer);

} // namespace eng
