#pragma once
#include "content/menu/menu_kit.hpp"

class AdminPanelControl;

namespace content {

// The admin controls (buttons crediting Ruvuruzavs in the menu, the ship list in a level) are
// built only when asked for (`ruvu --admin`): a player never meets them.
void setAdminControls(bool on);
bool adminControls();

namespace menu {

// The options' reset button in `rect`, with its yes/no question over the options.
void buildReset(Layer& options, eng::ScreenRect rect);
// With the admin controls: buttons beside the balance that credit fixed amounts.
void buildAdminButtons(Layer& canvas, AdminPanelControl& admin);

} // namespace menu

namespace level {

// With the admin controls: the ship list on the level's control object, drawn in the HUD.
void buildAdminDropdown(eng::World& world, eng::GameObject& control, eng::GameObject& hud);

} // namespace level
} // namespace content
