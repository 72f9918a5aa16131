#pragma once
#include "content/menu/menu_kit.hpp"

// The main menu's parts, each declared on the menu kit. The menu builder puts them together
// with the section bar (main_menu_scene.cpp).
namespace content::menu {

// Where the sections' panels stand: between the header and the section bar.
eng::ScreenRect panelArea();
// Inside a panel, below its title.
eng::ScreenRect sectionContent();

struct Header {
    eng::Text* balance = nullptr; // the Ruvuruzav count
};
// The game's name and the balance, above every section.
Header buildHeader(Layer& canvas);

// A section's title at the top of its panel.
void buildTitledSection(Layer panel, const char* title);

struct Volumes {
    eng::Slider* music = nullptr;
    eng::Slider* sound = nullptr;
};
// Volumes, languages, and the credits with their links.
Volumes buildOptionsSection(Layer panel);

// A message panel over the sections, hidden until something writes into its text.
struct Notice {
    eng::GameObject* panel = nullptr;
    eng::GameObject* text = nullptr; // the message
    eng::Button* ok = nullptr;       // fades the panel out
};
Notice buildNotificationPanel(Layer& canvas);

} // namespace content::menu
