/*
 * Holds the layout arithmetic and the widget helpers the menu sections are built with. The
 * rectangle functions are pure and treat y as growing upward, so rows and stacks count down from
 * the top edge. Layer pairs a world with a parent object: its methods create children under that
 * parent, and group and panel return a new Layer for nesting. Label keys go through say before
 * they reach the widgets.
 */
#include "content/menu/menu_kit.hpp"

#include <algorithm>

#include "interface/panel_fader.hpp"
#include "interface/portrait_frame.hpp"
#include "interface/store_slider.hpp"

namespace content::menu {

eng::ScreenRect safeArea() {
    return {kSideMargin, kBottomMargin, kScreenWidth - 2 * kSideMargin,
            kScreenHeight - kBottomMargin - kTopMargin};
}

// The size stops at zero while the corner still moves: a width of 10 inset by 8 gives width 0,
// shifted by 8.
eng::ScreenRect inset(eng::ScreenRect r, float by) {
    return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by),
            std::max(0.0f, r.height - 2 * by)};
}

// A width of 320 in 3 columns with a gap of 10 gives columns of 100 at offsets 0, 110 and 220. A
// count below 1 is taken as 1, which avoids dividing by zero.
eng::ScreenRect column(eng::ScreenRect r, int index, int count, float gap) {
    count = std::max(count, 1);
    const float width = (r.width - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
    return {r.x + static_cast<float>(index) * (width + gap), r.y, width, r.height};
}

// Row 0 is the top one: a height of 210 in 2 rows with a gap of 10 puts row 0 at offset 110 and
// row 1 at 0.
eng::ScreenRect row(eng::ScreenRect r, int index, int count, float gap) {
    count = std::max(count, 1);
    const float height =
        (r.height - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
    return {r.x, r.top() - static_cast<float>(index + 1) * height - static_cast<float>(index) * gap,
            r.width, height};
}

// Fills row by row from the top left: with 5 columns, index 7 is row 1, column 2. The clamp must
// come before the division and the remainder.
eng::ScreenRect cell(eng::ScreenRect r, int index, int columns, int rows, float gap) {
    columns = std::max(columns, 1);
    return column(row(r, index / columns, rows, gap), index % columns, columns, gap);
}

eng::ScreenRect centred(eng::ScreenRect r, float width, float height) {
    return {r.x + (r.width - width) * 0.5f, r.y + (r.height - height) * 0.5f, width, height};
}

// From an area 300 high with a gap of 20, take(100) returns the top 100 and leaves 180. The
// returned height is not cut to fit, so a full stack gives rectangles below its area.
eng::ScreenRect Stack::take(float height) {
    const eng::ScreenRect out{area_.x, area_.top() - height, area_.width, height};
    skip(height);
    return out;
}

void Stack::skip(float height) {
    // Only the height shrinks; as y stays put, the top edge moves down. The gap is added even to
    // skip(0).
    const float used = std::min(area_.height, height + gap_);
    area_.height -= used;
}

// A null or empty key gives an empty phrase without a lookup, for labels whose text is set later.
Phrase Layer::say(const char* key) const {
    return key == nullptr || *key == 0 ? Phrase{} : phrase(world_, key);
}

eng::Text& Layer::text(std::string name, eng::ScreenRect rect, const char* key, float fontSize) {
    return kit::translated(world_, std::move(name), &object_, rect, say(key), fontSize);
}

eng::Text& Layer::plain(std::string name, eng::ScreenRect rect, std::string content,
                        float fontSize) {
    return kit::text(world_, std::move(name), &object_, rect, std::move(content), fontSize);
}

eng::Image& Layer::image(std::string name, eng::ScreenRect rect, eng::Color color,
                         std::string sprite) {
    auto& image = kit::object(world_, std::move(name), &object_).addComponent<eng::Image>();
    image.rect = rect;
    image.color = color;
    image.sprite = std::move(sprite);
    return image;
}

eng::Button& Layer::button(std::string name, eng::ScreenRect rect, const char* key) {
    return labelledButton(std::move(name), rect, key).button;
}

kit::LabelledButton Layer::labelledButton(std::string name, eng::ScreenRect rect, const char* key) {
    return kit::translatedLabelledButton(world_, std::move(name), &object_, rect, say(key));
}

eng::Slider& Layer::slider(std::string name, eng::ScreenRect rect, std::string_view key,
                           float value) {
    eng::Slider& s = kit::slider(world_, std::move(name), &object_, rect, value);
    // The binding ties the slider to its store key; the value passed in is what it is created
    // with.
    auto& bound = s.gameObject().addComponent<StoreSlider>();
    bound.key = std::string(key);
    bound.slider = s;
    return s;
}

Layer Layer::group(std::string name) {
    return {world_, kit::object(world_, std::move(name), &object_)};
}

Layer Layer::panel(std::string name, std::optional<eng::ScreenRect> backdrop, bool shown) {
    eng::GameObject& o = kit::object(world_, std::move(name), &object_);
    o.addComponent<eng::PanelAlpha>();
    o.addComponent<PanelFader>();
    Layer layer{world_, o};
    // Made before the caller can add anything, so the backdrop is the first child. Without one,
    // backdrop_ is not set here.
    if (backdrop)
        layer.backdrop_ = &layer.image("Backdrop", *backdrop, {0.03f, 0.05f, 0.13f, 0.78f});
    o.setActive(shown);
    return layer;
}

Layer screen(eng::World& world, std::string name) {
    return {world, kit::object(world, std::move(name))};
}

eng::Text& addTurnHint(Layer& canvas) {
    Layer frame = canvas.group("TurnHint");
    auto& hint = frame.object().addComponent<TurnPhoneHint>();
    Layer border = frame.group("Border");
    // Panes far past the column on both sides, and a thin rim along its edges.
    constexpr float kReach = 4000;
    constexpr float kRim = 6;
    const eng::Color pane{0.03f, 0.04f, 0.1f, 1.0f};
    const eng::Color rim{0.3f, 0.42f, 0.75f, 0.8f};
    border.image("LeftPane", {-kReach, -kReach, kReach, kScreenHeight + 2 * kReach}, pane, "");
    border.image("RightPane", {kScreenWidth, -kReach, kReach, kScreenHeight + 2 * kReach}, pane,
                 "");
    border.image("LeftRim", {-kRim, 0, kRim, kScreenHeight}, rim, "");
    border.image("RightRim", {kScreenWidth, 0, kRim, kScreenHeight}, rim, "");
    // The panes and rims share one parent, so the hint component needs only this object for all
    // four.
    hint.border = border.object();
    eng::Text& words = frame.text("TurnHintText", {}, "menu.turnHint");
    words.color = {0.62f, 0.72f, 1.0f, 1.0f};
    hint.hint = words;
    return words;
}

} // namespace content::menu
