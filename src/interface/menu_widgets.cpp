#include "interface/menu_widgets.hpp"

#include "interface/panel_fader.hpp"
#include "interface/translate_text.hpp"
#include "platform/core/application.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

void Hyperlink::OpenBrowserURL(std::string url) {
    eng::application(world()).openURL(url);
}

void TooltipManager::start() {
    if (eng::Text* text = tooltipText.get())
        text->text = textArea;
}

void showNotice(eng::GameObject& panel, eng::GameObject* text, std::string english,
                std::string french) {
    panel.setActive(true);
    if (text != nullptr)
        if (auto* translate = text->getComponent<TranslateText>())
            translate->set(std::move(english), std::move(french));
    if (auto* fader = panel.getComponent<PanelFader>())
        fader->FadeIn();
}

void LockNotice::Tell(std::string english, std::string french) {
    eng::GameObject* p = panel.get();
    if (p == nullptr) {
        eng::log::warning("No notification panel to say: " + english);
        return;
    }
    const auto* board = p->getComponent<NotificationCanvasPanelboard>();
    showNotice(*p, board != nullptr ? board->m_NotificationText.get() : nullptr, std::move(english),
               std::move(french));
}

void LockNotice::tell(eng::World& world, std::string english, std::string french) {
    if (LockNotice* notice = world.findObjectOfType<LockNotice>())
        notice->Tell(std::move(english), std::move(french));
    else
        eng::log::warning("No lock notice in this scene to say: " + english);
}
