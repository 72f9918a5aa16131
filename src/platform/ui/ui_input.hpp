#pragma once
#include <functional>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/input.hpp"
#include "platform/core/math.hpp"
#include "platform/core/system.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/ui_tree.hpp"
#include "platform/ui/widgets.hpp"

namespace eng {

// Routes this frame's touches to the interface at the start of the frame, before any
// behaviour runs. A touch belongs to the topmost widget that catches it where it began (see
// collectUi and UiElement::catchesTouches) for as long as the finger stays down:
//   button     pressed while the finger is over it; clicks when released over it
//   slider     jumps to the touch, then follows it along its long axis
//   drop-down  opens on a tap; while open, a tap on an option picks it, any other tap closes
//   scroll     a press inside a list becomes a scroll once it moves past the list's threshold,
//              and then no longer clicks what it began on
// Events fire after every touch of the frame has been routed. Widgets create this system
// when they are enabled.
class UiInput : public System {
public:
    void beginFrame(World& world) override;

    // True while the finger's touch began on the interface (a widget, a backdrop, or a tap
    // that closes an open drop-down), up to and including the frame in which it ends. The
    // ship steering ignores such touches.
    bool pointerOverUi(int fingerId) const;
    bool anyPointerOverUi() const;

    // The mapping used for this frame's touches.
    const UiLayout& layout() const { return layout_; }

private:
    struct Press {
        int fingerId = 0;
        Ref<Widget> target;       // what the touch works; empty for a backdrop or a closing tap
        Ref<ScrollList> scroll;   // the list the touch may turn into a drag of
        Ref<Dropdown> optionList; // an open drop-down whose option `option` was pressed
        int option = -1;
        Vec2 start;
        Vec2 position;
        bool scrolling = false;
        bool ended = false; // over: still reported as over the interface this frame
    };

    void begin(const std::vector<UiElement>& ui, int fingerId, Vec2 p);
    void move(const std::vector<UiElement>& ui, Press& press, Vec2 p);
    void release(const std::vector<UiElement>& ui, Press& press, Vec2 p);
    void cancel(Press& press);
    void showStates(const std::vector<UiElement>& ui, const Input& input);
    void flag(Widget& w);
    Press* find(int fingerId);

    UiLayout layout_;
    std::vector<Press> presses_;
    std::vector<UiElement> elements_;            // this frame's, kept for its storage
    std::vector<Ref<Widget>> flagged_;           // widgets whose state was set last frame
    std::vector<std::function<void()>> pending_; // events, fired once routing is done
    bool scrolled_ = false;
};

} // namespace eng
