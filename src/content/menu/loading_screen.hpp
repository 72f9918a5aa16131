#pragma once
#include "content/menu/menu_kit.hpp"

namespace content::menu {

struct LoadingScreen {
    eng::GameObject* screen = nullptr; // with its fade alpha and PanelFader
    eng::Slider* bar = nullptr;
    eng::Text* percent = nullptr;
};

// A loading screen under `canvas`: a title, the progress bar and its percentage, and a random
// gameplay hint from the game's data (GUIHints) in both languages.
LoadingScreen buildLoadingScreen(Layer& canvas, bool shown);

} // namespace content::menu
