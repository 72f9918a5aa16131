/*
 * Routes each frame's touches to the widgets beneath them. A touch that lands on the interface
 * opens a Press, which remembers what it took hold of, and later phases act on that memory and not
 * on whatever the finger has reached since. Clicks and value changes are queued in pending_ and
 * run at the end of beginFrame, after the pressed and highlighted states are set. Each queued call
 * holds a Ref and checks it again, because an earlier call may have removed the widget.
 */
#include "platform/ui/ui_input.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/world.hpp"

namespace eng {
namespace {

float distance(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

void hideOpenLists(const std::vector<UiElement>& ui) {
    for (const UiElement& e : ui)
        if (auto* d = dynamic_cast<Dropdown*>(e.widget); d != nullptr && d->isOpen())
            d->hide();
}

} // namespace

void UiInput::beginFrame(World& world) {
    // Presses that ended last frame were kept until now, so that pointerOverUi still answered true
    // during the frame in which the finger lifted.
    std::erase_if(presses_, [](const Press& p) { return p.ended; });
    // Undoes what showStates set last frame. This comes before the early return below, or a widget
    // would stay lit after the last finger left.
    for (const Ref<Widget>& r : flagged_)
        if (Widget* w = r.get()) {
            w->pressed_ = false;
            w->highlighted_ = false;
            if (auto* d = dynamic_cast<Dropdown*>(w))
                d->pressedOption_ = -1;
        }
    flagged_.clear();

    const Input& input = world.input();
    layout_ = UiLayout::fit(input.screenWidth, input.screenHeight);
    // Open presses without touches must still go on, so that the vanished fingers are cleared
    // further down.
    if (input.touches.empty() && presses_.empty())
        return;

    std::vector<UiElement>& ui = elements_;
    collectUi(world, ui);
    // A list whose drop-down can no longer be worked would catch taps it cannot act on.
    for (const UiElement& e : ui)
        if (auto* d = dynamic_cast<Dropdown*>(e.widget); d && d->isOpen() && !e.catchesTouches())
            d->hide();

    scrolled_ = false;
    for (const Touch& touch : input.touches) {
        const Vec2 p = layout_.screenToReference(touch.position);
        // Looked up anew for each touch, since begin and the erasing below change presses_ and
        // would leave an older pointer dangling.
        Press* press = find(touch.fingerId);
        switch (touch.phase) {
        case TouchPhase::Began:
            // A touch still open for this finger never saw its end: it does nothing.
            std::erase_if(presses_, [&](const Press& old) {
                return old.fingerId == touch.fingerId && !old.ended;
            });
            begin(ui, touch.fingerId, p);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (press != nullptr)
                move(ui, *press, p);
            break;
        case TouchPhase::Ended:
            if (press != nullptr)
                release(ui, *press, p);
            break;
        case TouchPhase::Canceled:
            if (press != nullptr)
                cancel(*press);
            break;
        }
    }
    // A finger that vanished without an end does nothing more.
    std::erase_if(presses_, [&](const Press& press) {
        return !press.ended &&
               std::none_of(input.touches.begin(), input.touches.end(),
                            [&](const Touch& t) { return t.fingerId == press.fingerId; });
    });

    // Scrolling moved the content, so the elements are collected again for showStates to test
    // against their new places.
    if (scrolled_)
        collectUi(world, ui);
    showStates(ui, input);

    // Listeners may build or deactivate interface; they run once routing is over.
    auto events = std::move(pending_);
    pending_.clear();
    for (auto& e : events)
        e();
}

void UiInput::begin(const std::vector<UiElement>& ui, int fingerId, Vec2 p) {
    Press press;
    press.fingerId = fingerId;
    press.start = press.position = p;

    // An open list lies over everything; a tap anywhere else only closes it.
    bool listOpen = false;
    // Later elements lie on top, so the search goes from the back.
    for (auto it = ui.rbegin(); it != ui.rend(); ++it) {
        auto* d = dynamic_cast<Dropdown*>(it->widget);
        if (d == nullptr || !d->isOpen())
            continue;
        listOpen = true;
        for (int i = 0; i < d->optionCount(); ++i)
            if (d->optionRect(i).contains(p)) {
                press.optionList = d;
                press.option = i;
                presses_.push_back(press);
                return;
            }
    }
    // The press is recorded without a target: the finger counts as being on the interface but
    // works nothing until it lifts.
    if (listOpen) {
        hideOpenLists(ui);
        presses_.push_back(press);
        return;
    }

    // A touch that nothing catches opens no press, so pointerOverUi stays false for it.
    const UiElement* caught = topCatcher(ui, p);
    if (caught == nullptr)
        return;
    Widget* handler = handlerOf(*caught);
    if (auto* list = dynamic_cast<ScrollList*>(handler)) {
        press.scroll = list;
    } else if (auto* slider = dynamic_cast<Slider*>(handler)) {
        // A slider takes the touch at once, even inside a list.
        press.target = handler;
        const float v = slider->valueAtPoint(p);
        // The value is taken from the touch now, but set only once routing is over.
        pending_.push_back([ref = Ref<Slider>(slider), v] {
            if (Slider* s = ref.get())
                s->setValue(v);
        });
    } else {
        // Both are remembered because it is not yet known whether this is a tap or a drag; move
        // decides. Without a handler, the touch can still drag the list around the widget it hit.
        press.target = handler;
        press.scroll = enclosingList(handler != nullptr ? *handler : *caught->widget);
    }
    presses_.push_back(press);
}

void UiInput::move(const std::vector<UiElement>&, Press& press, Vec2 p) {
    const Vec2 last = press.position;
    press.position = p;
    if (auto* slider = dynamic_cast<Slider*>(press.target.get())) {
        if (!canWork(*slider))
            return;
        const float v = slider->valueAtPoint(p);
        pending_.push_back([ref = Ref<Slider>(slider), v] {
            if (Slider* s = ref.get())
                s->setValue(v);
        });
        return;
    }
    ScrollList* list = press.scroll.get();
    if (list == nullptr)
        return;
    // With a threshold of 10 and a start at y = 100, a move to 108 does nothing, 115 takes hold
    // without scrolling, and 120 then scrolls by 5.
    if (!press.scrolling) {
        if (distance(p, press.start) <= list->dragThreshold)
            return;
        // Taking hold here, not at the start, keeps the content from jumping by the threshold.
        press.scrolling = true;
        // Once the list scrolls, lifting the finger must not click the button it started on.
        press.target.reset();
        return;
    }
    if (!canWork(*list))
        return;
    const float before = list->scrollOffset();
    // An upward move raises the offset, which moves the content up with the finger.
    list->setScrollOffset(before + (p.y - last.y));
    // Elements are collected again only if the offset really changed.
    scrolled_ = scrolled_ || list->scrollOffset() != before;
}

void UiInput::release(const std::vector<UiElement>& ui, Press& press, Vec2 p) {
    // The last position counts as a move first: it gives a slider its final value, and it can
    // still turn a tap into a drag, which drops the target before the click test.
    move(ui, press, p);
    press.ended = true;
    if (Dropdown* d = press.optionList.get()) {
        // The finger must lift on the option it started on; otherwise the list stays open and
        // nothing is chosen.
        if (!d->isOpen() || !canWork(*d) || !d->optionRect(press.option).contains(p))
            return;
        d->hide();
        pending_.push_back([ref = Ref<Dropdown>(d), option = press.option] {
            if (Dropdown* picked = ref.get())
                picked->setValue(option);
        });
        return;
    }
    Widget* target = press.target.get();
    // A slider already got its last value from the move above.
    if (target == nullptr || dynamic_cast<Slider*>(target) != nullptr)
        return;
    if (handlerAtPoint(ui, p) != target)
        return; // slid off
    if (auto* button = dynamic_cast<Button*>(target)) {
        pending_.push_back([ref = Ref<Button>(button)] {
            if (Button* b = ref.get())
                b->click();
        });
    } else if (auto* d = dynamic_cast<Dropdown*>(target)) {
        // Other open lists close before this one opens.
        hideOpenLists(ui);
        d->show();
    }
}

// The press stays listed until the next frame but no longer holds a widget. Values already queued
// for a slider are not taken back.
void UiInput::cancel(Press& press) {
    press.ended = true;
    press.target.reset();
    press.scroll.reset();
    press.optionList.reset();
}

void UiInput::showStates(const std::vector<UiElement>& ui, const Input& input) {
    for (const Press& press : presses_) {
        if (press.ended)
            continue;
        if (Dropdown* d = press.optionList.get()) {
            if (d->isOpen() && d->optionRect(press.option).contains(press.position)) {
                d->pressedOption_ = press.option;
                flag(*d);
            }
        } else if (Widget* w = press.target.get()) {
            // A slider stays pressed wherever the finger goes, since it keeps following it. Other
            // widgets look pressed only while the finger is over them, which matches the test
            // release makes for a click.
            if (dynamic_cast<Slider*>(w) != nullptr || handlerAtPoint(ui, press.position) == w) {
                w->pressed_ = true;
                flag(*w);
            }
        } else if (ScrollList* list = press.scroll.get(); list && press.scrolling) {
            list->pressed_ = true;
            flag(*list);
        }
    }
    const bool listOpen = std::any_of(ui.begin(), ui.end(), [](const UiElement& e) {
        auto* d = dynamic_cast<Dropdown*>(e.widget);
        return d != nullptr && d->isOpen();
    });
    // An open list takes the next tap, so nothing beneath it is highlighted.
    if (listOpen)
        return;
    for (const Touch& touch : input.touches) {
        // Only fingers without a press highlight, such as one that came down beside the interface
        // and slid onto a widget.
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled ||
            pointerOverUi(touch.fingerId))
            continue;
        Widget* w = handlerAtPoint(ui, layout_.screenToReference(touch.position));
        if (w != nullptr && !w->pressed_) {
            w->highlighted_ = true;
            flag(*w);
        }
    }
}

void UiInput::flag(Widget& w) {
    flagged_.emplace_back(w);
}

// Skips ended presses, because one may share its finger id with a new press begun in the same
// frame.
UiInput::Press* UiInput::find(int fingerId) {
    for (Press& p : presses_)
        if (p.fingerId == fingerId && !p.ended)
            return &p;
    return nullptr;
}

// Unlike find, this counts ended presses too.
bool UiInput::pointerOverUi(int fingerId) const {
    return std::any_of(presses_.begin(), presses_.end(),
                       [&](const Press& p) { return p.fingerId == fingerId; });
}

bool UiInput::anyPointerOverUi() const {
    return !presses_.empty();
}

} // namespace eng
