#pragma once

namespace eng {
class World;
}

namespace content {

// Registers every scene (in build order: "Startup" 0, "MainMenu" 1, then the levels of the
// level table in its order) and every object template of the game with the world.
void registerGame(eng::World& world);

void buildStartup(eng::World& world);
void buildMainMenu(eng::World& world);

} // namespace content
