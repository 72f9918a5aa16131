#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_controller.hpp"
#include "audio/audio_dida_hit.hpp"
#include "audio/audio_fade.hpp"
#include "enemies/health.hpp"
#include "enemies/spawn_enemy.hpp"
#include "enemies/spawn_info.hpp"
#include "flow/level_initialization.hpp"
#include "outcome/level_end.hpp"
#include "outcome/objective_manager.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "player/power_up.hpp"
#include "run/difficulty_modifier.hpp"
#include "run/store_keys.hpp"
#include "support/scene_fixture.hpp"

// A small level: the control object with the difficulty flags, multipliers and objectives, the
// music, the level end with a 6-second victory track, the spawner with three spawn points, the ship
// and the collectible container, plus a few templates: "Drone" (an ordinary enemy worth 2 kills, 2
// hit points, 3 stones), "Bare" (an enemy without SpawnInfo), "Boom" (explosion) and "Stone".
class LevelFixture : public SceneFixture {
protected:
    static constexpr int kRate = 44100;

    LevelFixture() {
        auto& library = world.templates();
        library.add(
            {"Boom", [](eng::World& w) -> eng::GameObject& { return w.createObject("Boom"); }});
        library.add({"Stone", [](eng::World& w) -> eng::GameObject& {
                         eng::GameObject& s = w.createObject("Stone");
                         s.setTag("Collectible");
                         return s;
                     }});
        library.add({"Drone", [](eng::World& w) -> eng::GameObject& {
                         eng::GameObject& e = enemy(w, "Drone");
                         e.addComponent<SpawnInfo>();
                         return e;
                     }});
        library.add({"Bare", [](eng::World& w) -> eng::GameObject& { return enemy(w, "Bare"); }});
    }

    static eng::GameObject& enemy(eng::World& w, const char* name) {
        eng::GameObject& e = w.createObject(name);
        e.setTag("Enemies");
        e.addComponent<eng::AudioSource>();
        e.addComponent<AudioDidaHit>();
        auto& h = e.addComponent<Health>();
        h.MaxHealth = 2;
        h.ruvuruzavsNumber = 3;
        h.victoryCountValue = 2;
        h.fxExplosion = *w.templates().find("Boom");
        h.ruvuruzavs = *w.templates().find("Stone");
        return e;
    }

    // Builds the level on `difficulty` with `waves` as its wave file, then runs its first frame.
    void build(int difficulty, const std::string& waves = R"({"wave": []})",
               const char* fileName = "test.json") {
        store().setInt(keys::difficultySelected, difficulty);
        {
            eng::World::BuildScope scope(world);
            eng::GameObject& control = makeObject("LevelInitialization");
            init = &control.addComponent<LevelInitialization>();
            modifiers = &control.addComponent<DifficultyModifier>();
            objectives = &control.addComponent<ObjectiveManager>();
            victory = &control.addComponent<VictoryConditions>();

            eng::GameObject& audio = makeObject("AudioManager");
            music = &audio.addComponent<eng::AudioSource>();
            music->clip = eng::AudioClip::silent("Track", 120.0, kRate);
            controller = &audio.addComponent<audioController>();
            controller->bossMusic = eng::AudioClip::silent("Boss", 60.0, 22050);
            audio.addComponent<audioFade>();

            // The level end with its victory track, which takes over the music (and so the
            // wave schedule's clock) when the level is completed.
            eng::GameObject& ending = makeObject("Level End");
            ending.addComponent<eng::AudioSource>();
            end = &ending.addComponent<levelEnd>();
            end->newTrack = eng::AudioClip::silent("Victory", 6.0, kRate);
            end->vDuration = 2.0f;
            eng::GameObject& manager = makeObject("EnemyManager");
            spawner = &manager.addComponent<SpawnEnemy>();
            spawner->m_JSONFile = TextAsset{fileName, waves};
            for (float x : {-2.0f, 0.0f, 2.0f}) {
                eng::GameObject& point = makeObject("Point", &manager);
                point.transform().localPosition = {x, 0, 10};
                spawner->_spawnPoints.emplace_back(point);
            }
            powerUp = &manager.addComponent<PowerUp>();
            makeObject("Player").setTag("Player");
            eng::GameObject& moving = makeObject("MovingObject");
            container = &makeObject("CollectibleContainer", &moving);
        }
        stepFrames(1);
    }

    // What the run control does when the ready panel is dismissed.
    void startRun() {
        music->play();
        spawner->SpawnNextEnemy();
    }

    void setMusicSeconds(double seconds) {
        music->setTimeSamples(static_cast<long long>(seconds * music->clip->frequency));
    }

    std::vector<eng::GameObject*> enemies() const { return world.findAllWithTag("Enemies"); }

    LevelInitialization* init = nullptr;
    DifficultyModifier* modifiers = nullptr;
    ObjectiveManager* objectives = nullptr;
    VictoryConditions* victory = nullptr;
    eng::AudioSource* music = nullptr;
    audioController* controller = nullptr;
    levelEnd* end = nullptr;
    SpawnEnemy* spawner = nullptr;
    PowerUp* powerUp = nullptr;
    eng::GameObject* container = nullptr;
};

// One wave entry as a wave file writes it; `marks` holds N, H and I for the three difficulty
// marks and B for the boss mark.
inline std::string entry(const char* enemy, int point, double time, const char* marks = "N") {
    auto has = [marks](char c) { return std::string(marks).find(c) != std::string::npos; };
    auto b = [](bool v) { return v ? "true" : "false"; };
    return std::string("{\"enemyToSpawn\": \"") + enemy +
           "\", \"spawnPointIndex\": " + std::to_string(point) +
           ", \"timeOfSpawn\": " + std::to_string(time) + ", \"isBoss\": " + b(has('B')) +
           ", \"isNormalEnemy\": " + b(has('N')) + ", \"isHardEnemy\": " + b(has('H')) +
           ", \"isInsaneEnemy\": " + b(has('I')) + "}";
}

inline std::string waveFile(const std::vector<std::string>& entries) {
    std::string out = "{\"wave\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += entries[i];
    }
    out += "]}";
    return out;
}
