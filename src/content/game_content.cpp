/*
 * Fills a world with the game's texts, scenes and object templates, then opens the first scene.
 * Registration has to come first, since the start looks its scene up by index among those
 * registered.
 */
#include "content/game_content.hpp"

#include "content/collision_layers.hpp"
#include "content/data/texts_file.hpp"
#include "content/enemies/enemy_templates.hpp"
#include "content/levels/level_scene.hpp"
#include "content/levels/level_table.hpp"
#include "content/ship_tables_file.hpp"
#include "flow/scene_loading.hpp"
#include "interface/text_size_option.hpp"
#include "platform/scenes/scene_manager.hpp"

namespace content {

void registerGame(eng::World& world) {
    loadTexts(world);
    eng::SceneManager& scenes = eng::scenes(world);
    // The order of these calls sets the build indexes, so a scene inserted here shifts every level
    // after it.
    scenes.add({"Startup", buildStartup, {}});
    scenes.add({"MainMenu", buildMainMenu, mainMenuPreload()});
    scenes.add({"Loader", buildLoader, {}});
    // The level table's rows, in its order; each scene keeps a copy of its row.
    for (const levels::LevelRow& row : levels::gameLevels().rows)
        scenes.add({row.name, [row](eng::World& w) { buildLevel(w, row); }, levelPreload(row),
                    levelWarm(row)});
    enemies::registerEnemyTemplates(world);
    registerCollisionLayers(world);
    shareShips(world);
}

void startAt(eng::World& world, int buildIndex) {
    // The stored accessibility choices the engine draws by.
    applyTextSize(world);
    eng::SceneManager& scenes = eng::scenes(world);
    const eng::SceneDefinition* start = scenes.sceneAt(buildIndex);
    const int loader = scenes.buildIndexOf("Loader");
    // Index 3, the first level, is in the level table and so opens the loader at 2; index 1, the
    // main menu, is loaded directly.
    if (start != nullptr && levels::gameLevels().find(start->name) != nullptr && loader >= 0) {
        // Set before the loader scene is loaded, so that the level's name is already there when
        // that scene starts.
        LoadingData::m_LoadData(world) = start->name;
        scenes.loadNow(world, loader);
    } else {
        scenes.loadNow(world, buildIndex);
    }
}

} // namespace content
