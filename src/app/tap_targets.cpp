#include "app/tap_targets.hpp"

#include "platform/core/world.hpp"
#include "platform/ui/ui_layout.hpp"

namespace app {

TapTargets::TapTargets(eng::World& world)
    : ui_(eng::collectUi(world)) {
    for (const eng::UiElement& e : ui_)
        if (const auto* d = dynamic_cast<const eng::Dropdown*>(e.widget); d && d->isOpen())
            listOpen_ = true;
}

const eng::UiElement* TapTargets::elementOf(const eng::Widget& widget) const {
    for (const eng::UiElement& e : ui_)
        if (e.widget == &widget)
            return &e;
    return nullptr;
}

// What UiInput gives a touch at p: the topmost catcher, or the interactive widget it belongs
// to when it is a label or an image.
const eng::Widget* TapTargets::handlerAt(eng::Vec2 p) const {
    return eng::handlerAtPoint(ui_, p);
}

std::optional<eng::Vec2> TapTargets::point(const eng::Widget& widget) const {
    const eng::UiElement* e = elementOf(widget);
    if (e == nullptr || listOpen_ || !e->catchesTouches() || !eng::canWork(widget))
        return std::nullopt;
    const eng::ScreenRect seen =
        e->clipped ? eng::ScreenRect::intersection(e->rect, e->clip) : e->rect;
    if (seen.width <= 0.0f || seen.height <= 0.0f)
        return std::nullopt;
    const eng::Vec2 p = seen.centre();
    if (handlerAt(p) != &widget)
        return std::nullopt; // covered by something else that catches the touch
    return p;
}

// Gives the whole rectangle, clipped parts included, so its centre can differ from point().
// elementOf cannot return null here, as point() has already found the element.
std::optional<eng::ScreenRect> TapTargets::rect(const eng::Widget& widget) const {
    if (!point(widget))
        return std::nullopt;
    return elementOf(widget)->rect;
}

eng::Vec2 referenceToScreen(eng::World& world, eng::Vec2 reference) {
    const eng::Input& input = world.input();
    return eng::UiLayout::fit(input.screenWidth, input.screenHeight).referenceToScreen(reference);
}

} // namespace app
