#pragma once
#include <string>

#include "platform/core/component.hpp"

namespace eng {
class Text;
class World;
} // namespace eng
struct Phrase;

// On a notification panel: the text (with its TranslateText) that shows the message.
class NotificationCanvasPanelboard : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_NotificationText;
};

// Opens the notification `panel` (with its fade) on `message`, written into `text` (with its
// TranslateText), in the stored language.
void showNotice(eng::GameObject& panel, eng::GameObject* text, const Phrase& message);

// Says what opens a locked level, difficulty or song, in the menu's notification panel. It
// sits on an object that stays active, as the closed panel does not.
class LockNotice : public eng::Component {
public:
    eng::Ref<eng::GameObject> panel; // with a NotificationCanvasPanelboard

    void Tell(const Phrase& message);
    // Through the scene's LockNotice; without one, a warning and nothing else.
    static void tell(eng::World& world, const Phrase& message);
};

// A link button: opens its address in the device's web browser.
class Hyperlink : public eng::Component {
public:
    void OpenBrowserURL(std::string url);
};

// Puts its text into a text widget when it starts.
class TooltipManager : public eng::Component {
public:
    eng::Ref<eng::Text> tooltipText;
    std::string textArea;

    void start() override;
};

// Marks the credits panel.
class CreditsPanel : public eng::Component {};
