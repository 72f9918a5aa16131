#pragma once
#include "content/menu/menu_kit.hpp"
#include "content/menu/menu_sections.hpp"

namespace content::menu {

// The hangar section: the shown ship's name, level and picture (a live model a finger turns),
// the five ship icons (each a small camera on its own ship model), and the four attributes
// with their level names, bars and upgrade buttons showing the next price. Its behaviours
// PlayerLevelManager, LevelManagerAdds and AdminPanelControl go on `manager`
// ("_GameManager"); the notices after a purchase attempt appear in `notification`.
struct Upgrades {
    eng::Button* thruster = nullptr;
    eng::Button* attackSpeed = nullptr;
    eng::Button* attackStrength = nullptr;
    eng::Button* hull = nullptr;
};
Upgrades buildHangarSection(Layer panel, eng::GameObject& manager, const Notice& notification);

} // namespace content::menu
