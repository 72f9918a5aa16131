/*
 * Lets keys and pads work the interface by moving a focus between controls. When there is
 * something to do, beginFrame collects the frame's elements, finds the focused one among them, and
 * applies the press as a slider step, a move, a click or a way back. The searches all read
 * elements_, so collectUi must run before them, and they share reachable as the test of what may
 * be worked. Only focus_ and shown_ carry meaning from one frame to the next.
 */
#include "platform/ui/ui_focus.hpp"

#include <cmath>

#include "platform/core/world.hpp"

namespace eng {
namespace {

constexpr std::uint16_t kMoves = Controls::bit(Control::Up) | Controls::bit(Control::Down) |
                                 Controls::bit(Control::Left) | Controls::bit(Control::Right);
constexpr std::uint16_t kWorks =
    kMoves | Controls::bit(Control::Confirm) | Controls::bit(Control::Back);

// A scroll list handles input but never takes the focus itself; it scrolls when a control inside
// it does.
bool isControl(const Widget& w) {
    return w.handlesInput() && dynamic_cast<const ScrollList*>(&w) == nullptr;
}

// The walk starts at the widget's own transform, so a widget counts as under itself.
bool under(const Widget& w, const Widget& ancestor) {
    for (const Transform* t = &w.transform(); t != nullptr; t = t->parent())
        if (&t->gameObject() == &ancestor.gameObject())
            return true;
    return false;
}

} // namespace

bool UiFocus::reachable(const UiElement& e) const {
    if (!e.widget->focusable || !isControl(*e.widget) || !e.catchesTouches() || !canWork(*e.widget))
        return false;
    const Vec2 centre = e.rect.centre();
    if (e.contains(centre))
        return handlerAtPoint(elements_, centre) == e.widget;
    // Scrolled out of sight: reached while its list is.
    const ScrollList* list = enclosingList(*e.widget);
    if (list == nullptr || !e.clipped)
        return false;
    // The control's own centre is out of view, so the middle of the visible area is tested
    // instead. If something outside the list catches a touch there, the list is covered and its
    // hidden controls are out of reach.
    const UiElement* top = topCatcher(elements_, e.clip.centre());
    return top != nullptr && under(*top->widget, *list);
}

// Gives nullptr both for no focus and for one out of reach; beginFrame treats the two alike.
const UiElement* UiFocus::current() const {
    const Widget* f = focus_.get();
    if (f == nullptr)
        return nullptr;
    for (const UiElement& e : elements_)
        if (e.widget == f)
            return reachable(e) ? &e : nullptr;
    return nullptr;
}

const UiElement* UiFocus::first() const {
    const UiElement* best = nullptr;
    for (const UiElement& e : elements_) {
        // Controls scrolled out of sight are passed over, although reachable accepts them, because
        // starting on one would scroll its list.
        if (!reachable(e) || (e.clipped && !e.contains(e.rect.centre())))
            continue;
        const Vec2 c = e.rect.centre(), b = best ? best->rect.centre() : Vec2{};
        // y grows upwards. Centres within 1 unit count as one row, where the left one wins: (100,
        // 500.5) beats (300, 500).
        if (best == nullptr || c.y > b.y + 1.0f || (std::abs(c.y - b.y) <= 1.0f && c.x < b.x))
            best = &e;
    }
    return best;
}

const UiElement* UiFocus::nearest(const UiElement& from, Vec2 direction) const {
    const Vec2 a = from.rect.centre();
    const UiElement* best = nullptr;
    float bestScore = 0;
    for (const UiElement& e : elements_) {
        if (e.widget == from.widget || !reachable(e))
            continue;
        const Vec2 d = e.rect.centre() - a;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1.0f)
            continue;
        // Straight ahead first: what lies off to the side counts double.
        const float score = along + 2.0f * std::abs(d.x * direction.y - d.y * direction.x);
        // Going up, a control 100 straight ahead scores 100, while one 50 ahead and 40 aside
        // scores 50 + 2 * 40 = 130, so the farther one wins. On a tie the earlier element stays.
        if (best == nullptr || score < bestScore) {
            best = &e;
            bestScore = score;
        }
    }
    return best;
}

void UiFocus::focus(const UiElement& e) {
    focus_ = e.widget;
    if (!e.clipped || e.contains(e.rect.centre()))
        return;
    // Scroll the list just far enough to show it (the list moves its content up).
    if (ScrollList* list = enclosingList(*e.widget)) {
        // y is the lower edge: a control at 80 in a view starting at 100 needs 20 more offset.
        if (e.rect.y < e.clip.y)
            list->setScrollOffset(list->scrollOffset() + (e.clip.y - e.rect.y));
        else if (e.rect.top() > e.clip.top())
            list->setScrollOffset(list->scrollOffset() - (e.rect.top() - e.clip.top()));
    }
}

void UiFocus::pressBack() {
    // Goes from the back because later elements lie on top. It stops after one click, whose
    // listeners may change the interface.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (auto* b = dynamic_cast<Button*>(it->widget); b && b->goesBack && reachable(*it)) {
            b->click();
            return;
        }
}

void UiFocus::beginFrame(World& world) {
    const Controls& c = world.input().controls;
    shown_ = c.device != InputDevice::Touch;
    const std::uint16_t pressed = c.pressed & kWorks;
    // With no press and a live focus nothing can change, so the interface is not collected.
    if (!shown_ || (pressed == 0 && focus_.get() != nullptr && focus_->isActiveAndEnabled()))
        return;
    collectUi(world, elements_);
    const UiElement* at = current();
    if (at == nullptr) {
        // The first press, or the panel went: the focus starts again at the top.
        if (const UiElement* top = first())
            focus(*top);
        else
            focus_.reset();
        // Back works without a focus. Other keys are used up by placing it, so a first Confirm
        // does not click a control the player had not yet seen marked.
        if ((pressed & Controls::bit(Control::Back)) != 0)
            pressBack();
        return;
    }

    const auto was = [&](Control k) { return (pressed & Controls::bit(k)) != 0; };
    if (auto* slider = dynamic_cast<Slider*>(at->widget);
        slider && slider->isHorizontal() && (was(Control::Left) || was(Control::Right))) {
        // A slider from 0 to 5 moves by 0.5, or by 1 when it holds whole numbers.
        const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10;
        slider->setValue(slider->value() + (was(Control::Right) ? step : -step));
    } else {
        // The two arrays are paired by index. One move is made per frame; a key with no control
        // that way leaves the turn to the next pressed key.
        const Vec2 ways[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        const Control keys[] = {Control::Up, Control::Down, Control::Left, Control::Right};
        for (int i = 0; i < 4; ++i)
            if (was(keys[i]))
                if (const UiElement* next = nearest(*at, ways[i])) {
                    focus(*next);
                    // Confirm pressed in the same frame then acts on the control just reached.
                    at = next;
                    break;
                }
    }
    // Events last: a click may build or hide interface, and the elements are this frame's.
    if (was(Control::Confirm)) {
        // A drop-down wraps round: with three choices, 2 goes to (2 + 1) % 3 = 0. The count test
        // avoids dividing by zero.
        if (auto* button = dynamic_cast<Button*>(at->widget))
            button->click();
        else if (auto* d = dynamic_cast<Dropdown*>(at->widget); d && d->optionCount() > 0)
            d->setValue((d->value() + 1) % d->optionCount());
    } else if (was(Control::Back)) {
        pressBack();
    }
}

} // namespace eng
