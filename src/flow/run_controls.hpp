#pragma once
#include "platform/core/component.hpp"

class LevelInitialization;

// A pause control: stops time and leaves the run's pause flag alone.
class PauseGame : public eng::Component {
public:
    eng::Routine GameStop();
};

// The level's return-to-menu control: restores normal time (the scene change is bound apart).
class UnpauseGame : public eng::Component {
public:
    void ReturnToMainMenuButtonClick();
    void start() override;

private:
    eng::Ref<LevelInitialization> m_LevelInitialization;
};

class gameQuit : public eng::Component {
public:
    void Quit();
};
