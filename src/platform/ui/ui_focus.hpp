#pragma once
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/system.hpp"
#include "platform/ui/ui_tree.hpp"
#include "platform/ui/widgets.hpp"

namespace eng {

// Keys and pads work the interface through a focus, shown while they are the device in use
// (a touch hides it again):
//   arrows, the d-pad, the stick   move the focus to the nearest control that way; on a
//                                  horizontal slider Left and Right move its value a tenth
//   Enter, A                       press the focused button; a drop-down takes its next choice
//   Escape, B                      press the topmost button that goes back (Button::goesBack)
// A control is within reach when a touch at its centre would work it, so nothing under a
// question's backdrop is; one in a scroll list but scrolled out of sight is reached through
// the list, which scrolls to show it. While shown, a focus out of reach (its panel gone) moves
// to the topmost control, left first. Widgets create this system when they are enabled.
class UiFocus : public System {
public:
    void beginFrame(World& world) override;

    // The control the keys work; nullptr for none.
    Widget* focused() const { return focus_.get(); }
    // Whether the focus is drawn: keys or a pad were used last.
    bool shown() const { return shown_; }

private:
    bool reachable(const UiElement& e) const;
    const UiElement* current() const;
    const UiElement* first() const;
    const UiElement* nearest(const UiElement& from, Vec2 direction) const;
    void focus(const UiElement& e);
    void pressBack();

    Ref<Widget> focus_;
    std::vector<UiElement> elements_; // this frame's, kept for its storage
    bool shown_ = false;
};

} // namespace eng
