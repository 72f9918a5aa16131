#pragma once

namespace eng {
class GameObject;
class World;
} // namespace eng

// The main menu's two ways to pick a level: the chapter-by-chapter selection with its
// difficulties, stars and launch through the "Loader" scene, and the first chapter's list.
namespace content::menu {

// Fills the Play section's panel; the selection's manager is the root object
// "_LevelSelectionManager", so it keeps the stored selection up to date while the panel is hidden.
void buildLevelSelection(eng::World& world, eng::GameObject& playPanel);
// Fills the Levels section's panel with the scrolling list; its manager is the root object
// "_LevelManager".
void buildLevelList(eng::World& world, eng::GameObject& levelsPanel);

} // namespace content::menu
