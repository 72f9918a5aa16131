/*
 * Small menu widgets that put words on a panel or hand an address to the browser. A notice travels
 * from the static tell, which looks up the scene's notice object, to Tell, which finds the panel
 * and its text, and on to showNotice, which opens the panel. A missing notice object or panel ends
 * that path with a warning carrying the English message.
 */
#include "interface/menu_widgets.hpp"

#include "interface/panel_fader.hpp"
#include "interface/translate_text.hpp"
#include "platform/core/application.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"
#include "run/texts.hpp"

void Hyperlink::OpenBrowserURL(std::string url) {
    eng::application(world()).openURL(url);
}

void TooltipManager::start() {
    if (eng::Text* text = tooltipText.get())
        text->text = textArea;
}

void showNotice(eng::GameObject& panel, eng::GameObject* text, const Phrase& message) {
    panel.setActive(true);
    if (text != nullptr)
        if (auto* translate = text->getComponent<TranslateText>())
            translate->set(message);
    // Comes after setActive, because FadeIn does nothing on an inactive panel.
    if (auto* fader = panel.getComponent<PanelFader>())
        fader->FadeIn();
}

void LockNotice::Tell(const Phrase& message) {
    eng::GameObject* p = panel.get();
    if (p == nullptr) {
        eng::log::warning("No notification panel to say: " + message.english());
        return;
    }
    // A panel without a board still opens: showNotice accepts a null text and then writes no
    // words.
    const auto* board = p->getComponent<NotificationCanvasPanelboard>();
    showNotice(*p, board != nullptr ? board->m_NotificationText.get() : nullptr, message);
}

void LockNotice::tell(eng::World& world, const Phrase& message) {
    if (LockNotice* notice = world.findObjectOfType<LockNotice>())
        notice->Tell(message);
    else
        eng::log::warning("No lock notice in this scene to say: " + message.english());
}
