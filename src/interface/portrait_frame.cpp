/*
 * Works out where a portrait column lies on a screen of a given size and keeps a camera, a border
 * and a hint in step with it. The free functions turn a size in pixels into viewport fractions.
 * The two components compare the screen size with the one last fitted on each late update and lay
 * out again only when it differs.
 */
#include "interface/portrait_frame.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/widgets.hpp"

// Compares the two ratios by cross-multiplying, so nothing is divided. A screen of exactly the
// reference ratio is not wider, and neither is one with a zero or negative side.
bool isWiderThanPortrait(int width, int height) {
    return width > 0 && height > 0 &&
           static_cast<float>(width) * eng::kUiReferenceHeight >
               static_cast<float>(height) * eng::kUiReferenceWidth;
}

eng::ViewportRect portraitColumn(int width, int height) {
    if (!isWiderThanPortrait(width, height))
        return {};
    // The column keeps the full height, so only x and width become fractions: a column 600 pixels
    // wide starting at 500 on a 1600-pixel-wide screen gives x 0.3125 and width 0.375.
    const eng::ScreenRect v = eng::UiLayout::fit(width, height).viewport();
    const auto w = static_cast<float>(width);
    return {v.x / w, 0.0f, v.width / w, 1.0f};
}

eng::ViewportRect columnBelowBand(int width, int height, float bandBottom) {
    eng::ViewportRect r = portraitColumn(width, height);
    if (width <= 0 || height <= 0 || bandBottom >= eng::kUiReferenceHeight)
        return r;
    const eng::UiLayout layout = eng::UiLayout::fit(width, height);
    // Takes the band's edge from reference to screen pixels. With origin.y 0 and scale 2, a
    // bandBottom of 900 lies at 1800, which on a screen 2000 pixels high is a height of 0.9.
    const float line = layout.origin.y + bandBottom * layout.scale;
    // Never less than half the screen, whatever the band asks.
    r.height = std::clamp(line / static_cast<float>(height), 0.5f, 1.0f);
    return r;
}

void PortraitViewport::fit() {
    const eng::Input& in = world().input();
    // A change of bandBottom alone does not get past this test; it takes effect at the next change
    // of screen size.
    if (in.screenWidth == width_ && in.screenHeight == height_)
        return;
    width_ = in.screenWidth;
    height_ = in.screenHeight;
    if (auto* camera = getComponent<eng::Camera>())
        camera->rect = columnBelowBand(width_, height_, bandBottom);
}

void TurnPhoneHint::fit() {
    const eng::Input& in = world().input();
    if (in.screenWidth == width_ && in.screenHeight == height_)
        return;
    width_ = in.screenWidth;
    height_ = in.screenHeight;
    const bool wide = isWiderThanPortrait(width_, height_);
    if (eng::GameObject* b = border.get())
        b->setActive(wide);
    eng::Text* text = hint.get();
    if (text == nullptr)
        return;
    text->gameObject().setActive(wide);
    if (!wide)
        return;
    // In the border left of the column, in reference pixels (negative x), with a margin; the
    // letters as large as a twentieth of the screen's height.
    const eng::UiLayout layout = eng::UiLayout::fit(width_, height_);
    // The border's width in reference pixels, whose x is 0 at the column's left edge. A side of
    // 200 gives a margin of 16, so the text starts at -184, is 168 wide and ends 16 short of the
    // column.
    const float side = layout.origin.x / layout.scale;
    const float margin = side * 0.08f;
    text->rect = {-side + margin, eng::kUiReferenceHeight * 0.3f, side - 2 * margin,
                  eng::kUiReferenceHeight * 0.4f};
    text->fontSize = eng::kUiReferenceHeight * 0.05f;
}
