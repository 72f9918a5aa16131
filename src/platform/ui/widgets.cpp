/*
 * Works out the state, position and value of the controls. Positions come from a widget's rect
 * plus the scroll offsets of the lists above it; sliders read points against that moved rect, and
 * a drop-down freezes it as its anchor when it opens. The value setters limit the input, compare,
 * store and only then fire the event, so a listener that reads the value back gets the new one.
 * Scroll limits are measured from the content on request, not cached.
 */
#include "platform/ui/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/ui/ui_focus.hpp"
#include "platform/ui/ui_input.hpp"
#include "platform/ui/ui_tree.hpp"

namespace eng {

// Rectangles that are apart would give a negative size: x spans 0 to 100 and 150 to 250 give left
// 150 and right 100. That case becomes zero size.
ScreenRect ScreenRect::intersection(const ScreenRect& a, const ScreenRect& b) {
    const float left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    const float right = std::min(a.right(), b.right()), top = std::min(a.top(), b.top());
    if (right < left || top < bottom)
        return {left, bottom, 0, 0};
    return {left, bottom, right - left, top - bottom};
}

Color ColorBlock::forState(WidgetState state) const {
    switch (state) {
    case WidgetState::Highlighted:
        return highlightedColor;
    case WidgetState::Pressed:
        return pressedColor;
    case WidgetState::Disabled:
        return disabledColor;
    case WidgetState::Normal:
        break;
    }
    return normalColor;
}

bool Widget::interactableInHierarchy() const {
    if (!selfInteractable())
        return false;
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        for (const PanelAlpha* g : t->gameObject().getComponents<PanelAlpha>())
            if (g->enabled() && !g->interactable)
                return false;
    return true;
}

WidgetState Widget::state() const {
    // Checked first, so a widget disabled in mid-press shows as disabled although pressed_ is
    // still set.
    if (!interactableInHierarchy())
        return WidgetState::Disabled;
    if (pressed_)
        return WidgetState::Pressed;
    if (highlighted_)
        return WidgetState::Highlighted;
    return WidgetState::Normal;
}

// Climbs to sum the offsets that collectUi() adds on its way down. It starts at the parent because
// a list's own rect does not move with its content.
ScreenRect Widget::displayRect() const {
    float offset = 0.0f;
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent())
        if (const ScrollList* list = t->gameObject().getComponent<ScrollList>();
            list != nullptr && list->enabled())
            offset += list->scrollOffset();
    return rect.movedBy({0.0f, offset});
}

void Widget::onEnable() {
    world().system<UiInput>();
    world().system<UiFocus>();
    world().system<UiRegistry>().widgets.add(*this);
}

void Button::click() {
    if (interactable && isActiveAndEnabled())
        onClick.invoke();
}

float Slider::constrain(float v) const {
    // minValue may be the larger one, for a reversed slider; std::clamp needs its bounds in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Halves go to the even neighbour, as every rounding in the engine does.
    return wholeNumbers ? std::nearbyint(v) : v;
}

void Slider::setValue(float v) {
    float next = constrain(v);
    // Compares after constraining: a whole-number slider at 3 given 3.4 stays at 3 and fires
    // nothing.
    if (next == value_)
        return;
    value_ = next;
    onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed range works too: 7.5 on 10 to 0 gives -2.5 /
    // -10 = 0.25.
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

// A rect at x 100 and 400 wide, touched at x 200, gives t = 0.25, which is 2.5 on a range of 0 to
// 10. Points beyond the ends count as the ends, and a rect without length gives minValue.
float Slider::valueAtPoint(Vec2 referencePoint) const {
    const ScreenRect r = displayRect();
    const bool horizontal = isHorizontal();
    const float length = horizontal ? r.width : r.height;
    const float along = horizontal ? referencePoint.x - r.x : referencePoint.y - r.y;
    const float t = length > 0.0f ? std::clamp(along / length, 0.0f, 1.0f) : 0.0f;
    return minValue + (maxValue - minValue) * t;
}

void Dropdown::setValue(int v) {
    // With no options there is no valid range to clamp to, so the value is kept as given.
    if (!options.empty())
        v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value_)
        return;
    value_ = v;
    onValueChanged.invoke(value_);
}

float Dropdown::optionHeight() const {
    return itemHeight > 0.0f ? itemHeight : anchor_.height;
}

void Dropdown::show() {
    // Must come first: optionHeight() may fall back on the anchor's height. With the anchor at y
    // 200, 80 high, and five options, the list needs 400. Below would end at -200 and above ends
    // at 680, so it opens above. If neither side has room it opens below.
    anchor_ = displayRect();
    const float listHeight = optionHeight() * static_cast<float>(options.size());
    openAbove_ = anchor_.y - listHeight < 0.0f && anchor_.top() + listHeight <= kUiReferenceHeight;
    open_ = true;
}

void Dropdown::hide() {
    open_ = false;
    pressedOption_ = -1;
}

// Counts down from the list's top edge. In the case traced in show(), the top is 280 + 400 = 680,
// so option 0 starts at y 600 and option 4 at 280, right on the anchor.
ScreenRect Dropdown::optionRect(int index) const {
    const float h = optionHeight();
    const float listTop =
        openAbove_ ? anchor_.top() + h * static_cast<float>(options.size()) : anchor_.y;
    return {anchor_.x, listTop - h * static_cast<float>(index + 1), anchor_.width, h};
}

ScreenRect Dropdown::listRect() const {
    const float h = optionHeight() * static_cast<float>(options.size());
    return {anchor_.x, openAbove_ ? anchor_.top() : anchor_.y - h, anchor_.width, h};
}

void ScrollList::setScrollOffset(float offset) {
    // The limit is measured at this call; offset_ is not adjusted when the content changes later.
    offset_ = std::clamp(offset, 0.0f, maxScrollOffset());
}

namespace {
// The lowest bottom edge among the content widgets, not counting what nested lists hold.
float lowestContentEdge(const GameObject& o, float lowest) {
    for (const Transform* c : o.transform().children()) {
        const GameObject& child = c->gameObject();
        if (!child.activeInHierarchy())
            continue;
        // A nested list counts with its own rect, but its content scrolls inside it and must not
        // lengthen this one. A disabled widget is skipped while its children are still measured.
        bool nestedList = false;
        for (const Widget* w : child.getComponents<Widget>()) {
            if (!w->enabled())
                continue;
            lowest = std::min(lowest, w->rect.y);
            nestedList = nestedList || dynamic_cast<const ScrollList*>(w) != nullptr;
        }
        if (!nestedList)
            lowest = lowestContentEdge(child, lowest);
    }
    return lowest;
}
} // namespace

float ScrollList::maxScrollOffset() const {
    if (contentHeight > 0.0f)
        return std::max(0.0f, contentHeight - rect.height);
    // Uses the unscrolled rects, so the current offset does not matter. A list with its bottom at
    // 300 and content down to -100 can scroll 400. Starting the search at rect.y gives 0 when
    // there is no content.
    return std::max(0.0f, rect.y - lowestContentEdge(gameObject(), rect.y));
}

} // namespace eng
