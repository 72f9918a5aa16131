/*
 * Builds the startup scene: a canvas with its loading screen, and one object whose LevelLoad is
 * wired to that screen's panel, bar and percent text before GameInitialization joins it.
 */
#include "content/game_content.hpp"
#include "content/menu/loading_screen.hpp"
#include "flow/scene_loading.hpp"

namespace content {

void buildStartup(eng::World& world) {
    menu::Layer canvas = menu::screen(world, "Canvas");
    // Shown by LevelLoad when the load starts.
    const menu::LoadingScreen screen = menu::buildLoadingScreen(canvas, false);

    eng::GameObject& init = kit::object(world, "GameInitialization");
    auto& loader = init.addComponent<LevelLoad>();
    loader.loadingScreen = *screen.screen;
    loader.slider = *screen.bar;
    loader.progressText = *screen.percent;
    init.addComponent<GameInitialization>();
}

} // namespace content
