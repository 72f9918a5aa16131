#pragma once
#include <optional>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/ui/ui_tree.hpp"
#include "platform/ui/widgets.hpp"

namespace eng {
class World;
} // namespace eng

namespace app {

// Where a finger would have to go to work a widget, judged as the interface's input judges a
// touch (see UiInput): the widget must be drawn, interactable, not faded out, and the topmost
// thing that catches a touch at that point. One look at the interface as it stands; take a new
// one after anything changed.
class TapTargets {
public:
    explicit TapTargets(eng::World& world);

    // The middle of the part of the widget a tap reaches (inside its scroll lists' viewports),
    // in reference pixels; nothing when a tap cannot reach it there.
    std::optional<eng::Vec2> point(const eng::Widget& widget) const;
    // The widget's rectangle as drawn, when point() finds it.
    std::optional<eng::ScreenRect> rect(const eng::Widget& widget) const;
    // Whether a drop-down's list is open: it lies over everything, and only its options
    // take a tap.
    bool listOpen() const { return listOpen_; }

private:
    const eng::UiElement* elementOf(const eng::Widget& widget) const;
    const eng::Widget* handlerAt(eng::Vec2 p) const;

    std::vector<eng::UiElement> ui_;
    bool listOpen_ = false;
};

// A reference point in screen pixels for the world's current screen (origin bottom left).
eng::Vec2 referenceToScreen(eng::World& world, eng::Vec2 reference);

} // namespace app
