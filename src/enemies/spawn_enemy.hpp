#pragma once
#include <optional>
#include <string>
#include <vector>

#include "enemies/wave.hpp"
#include "enemies/wave_file.hpp"
#include "outcome/wave_progress.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace eng {
class AudioSource;
}
class audioController;
class RunChoice;

// The wave spawner on "EnemyManager". Once the run has started it walks the level's wave file
// against the music position and spawns each entry's enemy at its spawn point.
class SpawnEnemy : public WaveProgress {
public:
    using WaveList = ::WaveList;

    std::optional<TextAsset> m_JSONFile;
    std::vector<eng::Ref<eng::GameObject>> _spawnPoints;
    int currentWave = 0;
    // trackIsDone, raised at the last entry, comes from WaveProgress.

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
    int runDifficulty() const; // 0 Normal, 1 Hard, 2 Insane
    // Finds the partners and reads the wave file, once.
    void prepare();
    // The music position, and the target of an entry, in samples. Game time stands in when
    // the level has no music, and from the moment its track ends before an entry's time.
    float musicPosition();
    float targetPosition(float seconds) const;
    // Switches the clock of the clip now playing to game time, with a warning, when `target`
    // lies past its end or it has ended: the wait would otherwise never end.
    void followGameTimeIfUnreachable(float target);

    struct ClockMark {
        eng::ClipRef clip;
        float position = 0.0f; // samples
        double since = 0.0;    // game time
        float rate = 0.0f;     // samples per second of game time
    };
    ClockMark heard_;    // the last position heard while the music played
    ClockMark gameTime_; // set while the clip on the source counts by game time

    eng::Ref<audioController> theBGM;
    eng::Ref<eng::AudioSource> audioSource;
    WaveList m_WaveList;
    eng::Ref<eng::GameObject> playerObj;
    eng::Ref<RunChoice> levelInitialization;

    bool prepared_ = false;
    bool haveLevelInitialization_ = false;
    double scheduleStartTime_ = 0.0;
    std::vector<std::string> reportedTemplates_;
    int scheduleStarts_ = 0;
    int enemiesSpawned_ = 0;
};
