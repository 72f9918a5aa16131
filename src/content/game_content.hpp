#pragma once
#include <vector>

#include "platform/scenes/scene_manager.hpp"

namespace eng {
class World;
}

namespace content {

namespace levels {
struct LevelRow;
}

// Loads the interface texts (data/texts.json) and registers every scene (in build order: "Startup"
// 0, "MainMenu" 1, "Loader" 2, then the levels of the level table in its order) and every object
// template of the game with the world.
void registerGame(eng::World& world);

// Builds the scene the game opens in. A level comes through the "Loader", which decodes its
// tracks a piece per frame behind its bar, so the first frame decodes no whole track.
void startAt(eng::World& world, int buildIndex);

void buildStartup(eng::World& world);
void buildMainMenu(eng::World& world);
void buildLoader(eng::World& world);

// The loading work of a background load, spread over its frames: the main menu's and a
// level's music and sounds.
std::vector<eng::PreloadStep> mainMenuPreload();
std::vector<eng::PreloadStep> levelPreload(const levels::LevelRow& row);
// What a level's warm() does: its tracks' files fetched ahead (the web), nothing decoded.
std::function<void(eng::World&)> levelWarm(const levels::LevelRow& row);

} // namespace content
