#include "platform/ui/ui_tree.hpp"

#include "platform/core/world.hpp"

namespace eng {
namespace {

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
    for (const PanelAlpha* g : o.getComponents<PanelAlpha>()) {
        if (!g->enabled())
            continue;
        in.alpha *= g->alpha;
        in.interactable = in.interactable && g->interactable;
        in.blocksRaycasts = in.blocksRaycasts && g->blocksRaycasts;
    }
    const ScrollList* list = nullptr;
    for (Widget* w : o.getComponents<Widget>()) {
        if (!w->enabled())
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
        if (list == nullptr)
            list = dynamic_cast<const ScrollList*>(w);
    }
    if (list != nullptr) {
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
    for (GameObject* root : world.rootObjects())
        visit(*root, Inherited{}, out);
    return out;
}

} // namespace eng
