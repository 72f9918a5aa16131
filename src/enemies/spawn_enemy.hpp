#pragma once
#include <optional>
#include <string>
#include <vector>

#include "enemies/wave.hpp"
#include "enemies/wave_file.hpp"
#include "platform/core/component.hpp"

namespace eng {
class AudioSource;
}
class audioController;
class LevelInitialization;

// The wave spawner on "EnemyManager". Once the run has started it walks the level's wave file
// against the music position and spawns each entry's enemy at its spawn point.
class SpawnEnemy : public eng::Component {
public:
    using WaveList = ::WaveList;

    std::optional<TextAsset> m_JSONFile;
    std::vector<eng::Ref<eng::GameObject>> _spawnPoints;
    int currentWave = 0;
    // Raised when the last entry becomes the current one; the objective counter waits for it.
    bool trackIsDone = false;

    // Starts the schedule. The run control calls it once, right after starting the music.
    void SpawnNextEnemy();
    eng::Routine SpawnEnemies();
    void BossBattle();
    void InstantiateEnemy();
    void SpawnInformations(eng::GameObject& spawn, int c);

    const WaveList& waveList() const { return m_WaveList; }
    // Diagnostics: how often the schedule was started, how many enemies it has spawned.
    int scheduleStarts() const { return scheduleStarts_; }
    int enemiesSpawned() const { return enemiesSpawned_; }

    void start() override;

private:
    // Finds the partners and reads the wave file, once.
    void prepare();
    // The music position, and the target of an entry, in samples.
    float musicPosition() const;
    float targetPosition(float seconds) const;

    eng::Ref<audioController> theBGM;
    eng::Ref<eng::AudioSource> audioSource;
    WaveList m_WaveList;
    eng::Ref<eng::GameObject> playerObj;
    eng::Ref<LevelInitialization> levelInitialization;

    bool prepared_ = false;
    bool haveLevelInitialization_ = false;
    double scheduleStartTime_ = 0.0;
    std::vector<std::string> reportedTemplates_;
    int scheduleStarts_ = 0;
    int enemiesSpawned_ = 0;
};
