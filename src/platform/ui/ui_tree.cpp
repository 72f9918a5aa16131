/*
 * Flattens the widget trees into one list in drawing order and answers hit queries on it.
 * collectUi() climbs from each registered widget to its root object, then visit() descends from
 * those roots, carrying the scroll offset, clip and fade that build up on the way. topCatcher()
 * reads the finished list from the back, so what is drawn last is hit first. handlerOf() and
 * enclosingList() climb the live hierarchy instead. The elements point at widgets without owning
 * them, so a list must not outlive its widgets.
 */
#include "platform/ui/ui_tree.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace eng {
namespace {

// Passed by value down the tree, so what one child adds never reaches its siblings.
struct Inherited {
    float offset = 0.0f;
    ScreenRect clip;
    bool clipped = false;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

void visit(GameObject& o, Inherited in, std::vector<UiElement>& out) {
    if (!o.activeInHierarchy() || o.destroyPending())
        return;
    // Straight over the components: lists of them would allocate every frame.
    for (const auto& c : o.components()) {
        // A separate pass before the widgets, so a panel covers those on its own object whatever
        // order the components were added in. Fades multiply: 0.5 inside 0.5 draws at 0.25.
        const auto* g = dynamic_cast<const PanelAlpha*>(c.get());
        if (g == nullptr || !g->enabled())
            continue;
        in.alpha *= g->alpha;
        in.interactable = in.interactable && g->interactable;
        in.blocksRaycasts = in.blocksRaycasts && g->blocksRaycasts;
    }
    const ScrollList* list = nullptr;
    for (const auto& c : o.components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (w == nullptr || !w->enabled())
            continue;
        UiElement e;
        e.widget = w;
        e.rect = w->rect.movedBy({0.0f, in.offset});
        e.clip = in.clip;
        e.clipped = in.clipped;
        e.alpha = in.alpha;
        e.interactable = in.interactable && w->selfInteractable();
        e.blocksRaycasts = in.blocksRaycasts;
        out.push_back(e);
        // The list's own element was pushed with the outer offset and clip; only the children
        // below are scrolled and cut.
        if (list == nullptr)
            list = dynamic_cast<const ScrollList*>(w);
    }
    if (list != nullptr) {
        // The viewport moves with the outer lists, but not with this list's own scroll. For nested
        // lists the clips intersect and the offsets add: 50 outside and 30 inside move the inner
        // content by 80.
        const ScreenRect viewport = list->rect.movedBy({0.0f, in.offset});
        in.clip = in.clipped ? ScreenRect::intersection(in.clip, viewport) : viewport;
        in.clipped = true;
        in.offset += list->scrollOffset();
    }
    for (Transform* c : o.transform().children())
        visit(c->gameObject(), in, out);
}

} // namespace

std::vector<UiElement> collectUi(World& world) {
    std::vector<UiElement> out;
    collectUi(world, out);
    return out;
}

void collectUi(World& world, std::vector<UiElement>& out) {
    out.clear();
    UiRegistry& registry = world.system<UiRegistry>();
    std::vector<GameObject*>& roots = registry.roots_;
    roots.clear();
    registry.widgets.forEach([&](Widget& w) {
        Transform* t = &w.transform();
        while (t->parent() != nullptr)
            t = t->parent();
        GameObject* root = &t->gameObject();
        // Widgets of one tree mostly sign in one after another.
        if (roots.empty() || roots.back() != root)
            roots.push_back(root);
    });
    // Sorting sets the drawing order of the trees and also brings equal roots together, which
    // std::unique needs; the check above only drops repeats that come in a row.
    std::sort(roots.begin(), roots.end(), [](const GameObject* a, const GameObject* b) {
        return a->creationIndex() < b->creationIndex();
    });
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    for (GameObject* root : roots)
        visit(*root, Inherited{}, out);
}

// The result points into `ui` and dangles once that vector is refilled.
const UiElement* topCatcher(const std::vector<UiElement>& ui, Vec2 p) {
    for (auto it = ui.rbegin(); it != ui.rend(); ++it)
        if (it->catchesTouches() && it->contains(p))
            return &*it;
    return nullptr;
}

bool canWork(const Widget& w) {
    return w.isActiveAndEnabled() && w.interactableInHierarchy();
}

Widget* handlerOf(const UiElement& e) {
    if (e.widget->handlesInput())
        return e.widget;
    // Starts at the widget's own object, so an image beside a button on one object finds that
    // button. Ancestors that cannot be worked are passed over and the climb goes on.
    for (const Transform* t = &e.widget->transform(); t != nullptr; t = t->parent())
        for (Widget* w : t->gameObject().getComponents<Widget>())
            if (w->handlesInput() && canWork(*w))
                return w;
    return nullptr;
}

Widget* handlerAtPoint(const std::vector<UiElement>& ui, Vec2 p) {
    const UiElement* e = topCatcher(ui, p);
    return e != nullptr ? handlerOf(*e) : nullptr;
}

ScrollList* enclosingList(const Widget& w) {
    // Starts at the parent, so a scroll list is not its own enclosing list.
    for (const Transform* t = w.transform().parent(); t != nullptr; t = t->parent())
        if (ScrollList* list = t->gameObject().getComponent<ScrollList>();
            list != nullptr && canWork(*list))
            return list;
    return nullptr;
}

} // namespace eng
