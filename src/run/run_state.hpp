#pragma once
#include <array>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/system.hpp"
#include "run/ship_tables.hpp"

namespace eng {
class AudioSource;
class World;
} // namespace eng

// What one run of the game shares between its scenes: the world owns it, so it outlives every
// scene load and starts fresh with every world. Each group is headed by the class it belongs to.
struct RunState : eng::System {
    // LevelInitialization: the chosen ship and its run values, rewritten at every level start.
    int _character = 0;
    float _movement = 0.0f;
    float _attackSpeed = 0.0f;
    int _attackStrength = 0;
    int _structure = 0;
    float _velocity = 0.0f;

    // The hangar's ship tables, read from data/ships.json when the game's content is set up.
    ships::ShipTables ships;

    // GameReady: the run's pause flag, set while waiting on the ready panel and after a failed
    // level.
    bool gamePaused = false;
    // levelEnd: true while the ship may steer and fire; the ship was destroyed in this run.
    bool isEnabledBool = false;
    bool gameOver = false;
    // ScoreSystem: stones collected in the current run, kept after its scene closes until the
    // next level.
    int aScore = 0;
    // DialogManager: the dialog's own pause flag.
    bool timeBool = false;
    // LoadingData: the name of the scene the "Loader" scene loads next.
    std::string m_LoadData;
    // The control whose launch of a level is under way (its fade and sound before the load);
    // it goes with its scene.
    eng::Ref<eng::Component> launcher;

    // audioController: the level music every part shares.
    eng::Ref<eng::AudioSource> BGM;
    // audioFade: a fade-out is under way; the host of the fades.
    bool isFading = false;
    eng::Ref<eng::Component> fadeHost;

    // AudioVisual: the music it listens to and what it publishes of it.
    static constexpr int kSamples = 512;
    static constexpr int kBands = 8;
    eng::Ref<eng::AudioSource> audioSource;
    std::array<float, kSamples> samples{};
    std::array<float, kBands> audioBand{};
    std::array<float, kBands> audioBandBuffer{};

    // The persistent objects, one of each: the music object's Singleton, the TimeManager.
    eng::Ref<eng::Component> _instance;
    eng::Ref<eng::Component> timeManager;
};

// The world's run state, made on first use.
RunState& runState(eng::World& world);
