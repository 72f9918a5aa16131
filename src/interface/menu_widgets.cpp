/*
 * Hands a link's address to the application to open, and copies a tooltip's text into its widget
 * once at start.
 */
#include "interface/menu_widgets.hpp"

#include "platform/core/application.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

void Hyperlink::OpenBrowserURL(std::string url) {
    eng::application(world()).openURL(url);
}

void TooltipManager::start() {
    if (eng::Text* text = tooltipText.get())
        text->text = textArea;
}
