#pragma once
#include <algorithm>

#include "platform/core/math.hpp"
#include "platform/ui/widgets.hpp"

namespace eng {

// The interface is laid out on a 1080 x 1920 portrait reference screen. It is scaled uniformly
// to fit the real screen and centred, which leaves bars on the sides of a wide screen and above
// and below a tall one. Input and rendering both use this one mapping, so what is drawn is
// what is hit. Both spaces have their origin at the bottom left.
struct UiLayout {
    static constexpr float kReferenceWidth = kUiReferenceWidth;
    static constexpr float kReferenceHeight = kUiReferenceHeight;

    float scale = 1.0f; // screen pixels per reference pixel
    Vec2 origin;        // screen position of the reference screen's bottom-left corner

    static UiLayout fit(int screenWidth, int screenHeight) {
        // A window minimised to nothing keeps the last sensible mapping instead of dividing by 0.
        if (screenWidth <= 0 || screenHeight <= 0)
            return {};
        const float w = static_cast<float>(screenWidth);
        const float h = static_cast<float>(screenHeight);
        UiLayout l;
        l.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
        l.origin = {(w - kReferenceWidth * l.scale) * 0.5f,
                    (h - kReferenceHeight * l.scale) * 0.5f};
        return l;
    }

    Vec2 screenToReference(Vec2 screen) const {
        return {(screen.x - origin.x) / scale, (screen.y - origin.y) / scale};
    }
    Vec2 referenceToScreen(Vec2 reference) const {
        return {origin.x + reference.x * scale, origin.y + reference.y * scale};
    }
    ScreenRect rectToScreen(const ScreenRect& r) const {
        const Vec2 p = referenceToScreen(Vec2{r.x, r.y});
        return {p.x, p.y, r.width * scale, r.height * scale};
    }
    ScreenRect rectToReference(const ScreenRect& r) const {
        const Vec2 p = screenToReference(Vec2{r.x, r.y});
        return {p.x, p.y, r.width / scale, r.height / scale};
    }
    // The part of the screen the reference screen covers, in screen pixels; the rest is bars.
    ScreenRect viewport() const {
        return rectToScreen(ScreenRect{0, 0, kReferenceWidth, kReferenceHeight});
    }
};

inline Vec2 screenToReference(Vec2 screen, int screenWidth, int screenHeight) {
    return UiLayout::fit(screenWidth, screenHeight).screenToReference(screen);
}
inline Vec2 referenceToScreen(Vec2 reference, int screenWidth, int screenHeight) {
    return UiLayout::fit(screenWidth, screenHeight).referenceToScreen(reference);
}
inline ScreenRect referenceRectToScreen(const ScreenRect& reference, int screenWidth,
                                        int screenHeight) {
    return UiLayout::fit(screenWidth, screenHeight).rectToScreen(reference);
}

} // namespace eng
