#include "content/game_content.hpp"

#include "content/enemy_templates.hpp"
#include "platform/scenes/scene_manager.hpp"

namespace content {

void registerGame(eng::World& world) {
    eng::SceneManager& scenes = eng::scenes(world);
    scenes.add({"Startup", buildStartup, {}});
    scenes.add({"MainMenu", buildMainMenu, {}});
    scenes.add({"Level01", buildLevel01, {}});
    registerEnemyTemplates(world);
}

} // namespace content
