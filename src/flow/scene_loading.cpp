#include "flow/scene_loading.hpp"

#include <algorithm>

#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/ui/widgets.hpp"

float LevelLoad::displayedFraction(float progress) {
    const float f = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    return static_cast<float>(eng::roundToInt(f * 100.0f)) / 100.0f;
}

eng::Routine LevelLoad::LoadAsync(int sceneIndex) {
    auto load = eng::scenes(world()).loadAsync(sceneIndex);
    if (eng::GameObject* screen = loadingScreen.get())
        screen->setActive(true);
    while (load && !load->isDone()) {
        const float f = displayedFraction(load->progress());
        if (eng::Slider* s = slider.get())
            s->setValue(f);
        if (eng::Text* t = progressText.get())
            t->text = eng::formatFloat(f * 100.0f) + "%";
        co_await eng::nextFrame();
    }
}

void GameInitialization::start() {
    if (LevelLoad* loader = getComponent<LevelLoad>())
        loader->LoadLevel(m_SceneIndex);
}
