#pragma once
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/system.hpp"
#include "platform/ui/widgets.hpp"

namespace eng {

class World;

// One widget as drawn this frame, with what the panels and scroll lists above it make of it.
struct UiElement {
    Widget* widget = nullptr;
    ScreenRect rect; // reference pixels, moved by the scroll lists it sits in
    ScreenRect clip; // the visible area (the lists' viewports); only when `clipped`
    bool clipped = false;
    float alpha = 1.0f; // product of the PanelAlpha fades above it
    bool interactable = true;
    bool blocksRaycasts = true;

    // Whether a touch on it stops here (see Widget::raycastTarget and PanelAlpha).
    bool catchesTouches() const {
        return blocksRaycasts && alpha > 0.0f && interactable &&
               (widget->handlesInput() || widget->raycastTarget);
    }
    // Inside its rect and, in a scroll list, inside the visible part.
    bool contains(Vec2 referencePoint) const {
        return rect.contains(referencePoint) && (!clipped || clip.contains(referencePoint));
    }
};

// The widgets in play, signed in when enabled, so the interface is found without a walk of
// the whole scene: only the object trees that hold a widget are visited.
class UiRegistry : public System {
public:
    Registry<Widget> widgets;

private:
    friend void collectUi(World&, std::vector<UiElement>&);
    std::vector<GameObject*> roots_; // scratch
};

// Every enabled widget on an active object, in drawing order: root objects in creation
// order, each object's widgets (in the order they were added) before its children's. Later
// in the list is drawn on top, and is hit first. Open drop-down lists go over all of it.
std::vector<UiElement> collectUi(World& world);
// The same into `out`, which keeps its storage from frame to frame.
void collectUi(World& world, std::vector<UiElement>& out);

// What a touch at `p` (reference pixels) lands on: the topmost element that catches touches
// there, or nullptr.
const UiElement* topCatcher(const std::vector<UiElement>& ui, Vec2 p);
// Active, enabled and interactable up its hierarchy.
bool canWork(const Widget& w);
// The interactive widget an element's touch works: itself, or for a backdrop, a label or an
// image, the button (or other control) it belongs to.
Widget* handlerOf(const UiElement& e);
Widget* handlerAtPoint(const std::vector<UiElement>& ui, Vec2 p);
// The nearest scroll list above the widget that can be worked, or nullptr.
ScrollList* enclosingList(const Widget& w);

} // namespace eng
