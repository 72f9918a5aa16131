#include "flow/run_controls.hpp"

#include "flow/game_ready.hpp"
#include "flow/level_initialization.hpp"
#include "platform/core/world.hpp"

eng::Routine PauseGame::GameStop() {
    world().setTimeScale(0.0f);
    co_return;
}

bool PauseGame::callMethod(std::string_view name) {
    if (name != "GameStop")
        return false;
    startRoutine(GameStop());
    return true;
}

void UnpauseGame::start() {
    if (eng::GameObject* control = world().find("LevelInitialization"))
        m_LevelInitialization = control->getComponent<LevelInitialization>();
}

void UnpauseGame::ReturnToMainMenuButtonClick() {
    GameReady::gamePaused = false;
    if (LevelInitialization* control = m_LevelInitialization.get())
        if (GameReady* ready = control->getComponent<GameReady>())
            ready->GameStop();
}

bool UnpauseGame::callMethod(std::string_view name) {
    if (name != "ReturnToMainMenuButtonClick")
        return false;
    ReturnToMainMenuButtonClick();
    return true;
}

void gameQuit::Quit() {
    world().requestQuit();
}

bool gameQuit::callMethod(std::string_view name) {
    if (name != "Quit")
        return false;
    Quit();
    return true;
}
