/*
 * Runs scene loads in the background by polling: a coroutine asks the scene manager for a load,
 * then once a frame copies its progress to a bar and a text until it is done. One path takes a
 * build number, the other the name kept in RunState, which has to be written before the Loader
 * scene starts. RunState also holds the claim that keeps two launches from overlapping.
 */
#include "flow/scene_loading.hpp"

#include <algorithm>
#include <string>

#include "interface/panel_fader.hpp"
#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"

float LevelLoad::displayedFraction(float progress) {
    // Progress 0.9 counts as full: 0.3 becomes 0.333, shown as 0.33, and 0.9 or more becomes 1.
    const float f = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    return static_cast<float>(eng::roundToInt(f * 100.0f)) / 100.0f;
}

namespace run {
bool launchPending(eng::World& world) {
    return runState(world).launcher.get() != nullptr || eng::scenes(world).loading();
}

bool claimLaunch(eng::World& world, eng::Component* by) {
    if (launchPending(world))
        return false;
    // A null `by` leaves no mark here, so only the scene load itself then blocks a second launch;
    // such a caller has to start loading at once.
    runState(world).launcher = by;
    return true;
}
} // namespace run

std::string& LoadingData::m_LoadData(eng::World& world) {
    return runState(world).m_LoadData;
}

void LevelLoad::showProgress(float progress, eng::Slider* bar, eng::Text* text) {
    const float f = displayedFraction(progress);
    if (bar != nullptr)
        bar->setValue(f);
    if (text != nullptr)
        // The share is a whole number; printed as a float it showed noise ("15.000001%").
        text->text = std::to_string(eng::roundToInt(f * 100.0f)) + "%";
}

eng::Routine LevelLoad::LoadAsync(int sceneIndex) {
    auto load = eng::scenes(world()).loadAsync(sceneIndex);
    if (eng::GameObject* screen = loadingScreen.get())
        screen->setActive(true);
    while (load && !load->isDone()) {
        showProgress(load->progress(), slider.get(), progressText.get());
        co_await eng::nextFrame();
    }
}

void GameInitialization::start() {
    if (LevelLoad* loader = getComponent<LevelLoad>())
        loader->LoadLevel(m_SceneIndex);
}

void LoadSceneScript::start() {
    if (eng::GameObject* canvas = m_Canvas.get())
        if (auto* fader = canvas->getComponent<PanelFader>())
            fader->FadeIn();
    startRoutine(LoadSceneASync());
}

eng::Routine LoadSceneScript::LoadSceneASync() {
    // A name that is no scene is refused with a warning; the main menu comes instead, so the
    // player is not left on the loading screen.
    auto load = eng::scenes(world()).loadAsync(LoadingData::m_LoadData(world()));
    if (!load)
        load = eng::scenes(world()).loadAsync(1);
    if (load)
        load->allowSceneActivation = false;
    while (load && !load->isDone()) {
        LevelLoad::showProgress(load->progress(), m_ProgressBar.get(), m_ProgressText.get());
        // Released only after showProgress, so the bar already reads 100% when the switch is let
        // through.
        if (load->progress() >= 0.9f)
            load->allowSceneActivation = true;
        co_await eng::nextFrame();
    }
}
