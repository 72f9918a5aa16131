#pragma once
#include <string>

#include "platform/core/component.hpp"

namespace eng {
class Text;
}

// On a notification panel: the text (with its TranslateText) that shows the message.
class NotificationCanvasPanelboard : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_NotificationText;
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
