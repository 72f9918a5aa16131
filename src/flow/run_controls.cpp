/*
 * Stops game time, clears the run's pause flag on the way to the menu, and asks the world to quit.
 */
#include "flow/run_controls.hpp"

#include "flow/game_ready.hpp"
#include "flow/level_initialization.hpp"
#include "platform/core/world.hpp"
#include "run/run_state.hpp"

eng::Routine PauseGame::GameStop() {
    world().setTimeScale(0.0f);
    co_return;
}

void UnpauseGame::start() {
    if (eng::GameObject* control = world().find("LevelInitialization"))
        m_LevelInitialization = control->getComponent<LevelInitialization>();
}

void UnpauseGame::ReturnToMainMenuButtonClick() {
    // Cleared first and unconditionally, so the flag drops even when no LevelInitialization or
    // GameReady is found.
    runState(world()).gamePaused = false;
    if (LevelInitialization* control = m_LevelInitialization.get())
        if (GameReady* ready = control->getComponent<GameReady>())
            ready->GameStop();
}

void gameQuit::Quit() {
    world().requestQuit();
}
