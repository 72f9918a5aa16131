#pragma once

#include "audio/audio_controller.hpp"
#include "audio/audio_fade.hpp"
#include "flow/game_ready.hpp"
#include "flow/level_initialization.hpp"
#include "outcome/level_end.hpp"
#include "outcome/score.hpp"

// Puts the class-wide run state back to a fresh process's values, so every test starts clean.
inline void resetRunState() {
    LevelInitialization::_character = 0;
    LevelInitialization::_movement = 0;
    LevelInitialization::_attackSpeed = 0;
    LevelInitialization::_attackStrength = 0;
    LevelInitialization::_structure = 0;
    LevelInitialization::_velocity = 0;
    GameReady::gamePaused = false;
    levelEnd::gameOver = false;
    levelEnd::isEnabledBool = false;
    audioController::BGM.reset();
    audioFade::isFading = false;
    ScoreSystem::aScore = 0;
}
