#include "content/game_content.hpp"
#include "content/scene_kit.hpp"
#include "flow/scene_loading.hpp"

namespace content {

void buildStartup(eng::World& world) {
    eng::GameObject& canvas = kit::object(world, "Canvas");
    eng::GameObject& screen = kit::object(world, "LoadingScreen", &canvas);
    auto& bar = kit::slider(world, "ProgressBar", &screen, {140, 900, 800, 40}, 0.0f);
    auto& percent = kit::text(world, "ProgressText", &screen, {140, 960, 800, 80}, "0%");
    screen.setActive(false);

    eng::GameObject& init = kit::object(world, "GameInitialization");
    auto& loader = init.addComponent<LevelLoad>();
    loader.loadingScreen = screen;
    loader.slider = bar;
    loader.progressText = percent;
    init.addComponent<GameInitialization>();
}

} // namespace content
