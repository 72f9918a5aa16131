#include "enemies/spawn_enemy.hpp"

#include <algorithm>
#include <array>

#include "audio/audio_controller.hpp"
#include "enemies/spawn_info.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/json_reader.hpp"
#include "run/run_choice.hpp"
#include "run/run_state.hpp"

namespace {
// The rate the schedule counts in when the level has no music to follow.
constexpr float kFallbackRate = 44100.0f;
} // namespace

void SpawnEnemy::start() {
    prepare();
}

void SpawnEnemy::prepare() {
    if (prepared_)
        return;
    prepared_ = true;
    theBGM = world().findObjectOfType<audioController>();
    if (audioController* bgm = theBGM.get())
        audioSource = bgm->getComponent<eng::AudioSource>();
    playerObj = world().findWithTag("Player");
    if (eng::GameObject* control = world().find("LevelInitialization"))
        levelInitialization = control->getComponent<RunChoice>();
    haveLevelInitialization_ = static_cast<bool>(levelInitialization);
    trackIsDone = false;

    if (!m_JSONFile) {
        eng::log::warning("SpawnEnemy: no wave file is set on " + gameObject().name() +
                          ". No waves will come.");
        return;
    }
    WaveFileCheck check;
    check.templateExists = [&w = world()](std::string_view name) {
        return w.templates().find(name) != nullptr;
    };
    check.spawnPointCount = static_cast<int>(_spawnPoints.size());
    WaveFileReading reading = readWaveFile(m_JSONFile->text, m_JSONFile->name, check);
    eng::data::warnOnePerCause(reading.problems);
    m_WaveList = std::move(reading.list);
}

void SpawnEnemy::SpawnNextEnemy() {
    prepare();
    ++scheduleStarts_;
    scheduleStartTime_ = world().time().time;
    if (!audioSource || !audioSource->clip)
        eng::log::warning("SpawnEnemy: Can't find the level music; the waves follow game time.");
    if (!haveLevelInitialization_)
        eng::log::warning("SpawnEnemy: Can't find LevelInitialization game object; the waves "
                          "come as on Normal.");
    startRoutine(SpawnEnemies());
}

// Without a clip the clock is game time since the schedule began: 2 s in, it reads 2 * 44100 =
// 88200, just the target of an entry at 2 s. A clip marked in gameTime_ counts on from its mark;
// when the source gets another clip, the source's own position counts again.
float SpawnEnemy::musicPosition() {
    const eng::AudioSource* source = audioSource.get();
    const double now = world().time().time;
    if (source == nullptr || !source->clip)
        return static_cast<float>(now - scheduleStartTime_) * kFallbackRate;
    if (source->clip == gameTime_.clip)
        return gameTime_.position + static_cast<float>(now - gameTime_.since) * gameTime_.rate;
    const auto position = static_cast<float>(source->timeSamples());
    // Kept because a stopped source reads 0, which would lose the place it had reached.
    if (source->isPlaying())
        heard_ = {source->clip, position, now, 0.0f};
    return position;
}

void SpawnEnemy::followGameTimeIfUnreachable(float target) {
    const eng::AudioSource* source = audioSource.get();
    if (source == nullptr || !source->clip || source->clip == gameTime_.clip)
        return;
    const eng::ClipRef& clip = source->clip;
    // The position never reaches the clip's length: it wraps or stops at 0 first.
    const bool beyondEnd = target >= static_cast<float>(clip->samples);
    // Played out or stopped (back at 0) after it was heard playing.
    const bool ended = !source->isPlaying() && source->timeSamples() == 0 && heard_.clip == clip;
    if (!beyondEnd && !ended)
        return;
    const double now = world().time().time;
    const float from = ended ? heard_.position : static_cast<float>(source->timeSamples());
    gameTime_ = {clip, from, now, static_cast<float>(clip->frequency)};
    // After the ship's death the short death sound ending is no fault of the level's.
    if (runState(world()).gameOver)
        return;
    eng::log::warning("SpawnEnemy: the music '" + clip->name + "' ends before entry " +
                      std::to_string(currentWave) + " (at " +
                      std::to_string(target / static_cast<float>(clip->frequency)) +
                      " s of it); the waves go on by game time.");
}

float SpawnEnemy::targetPosition(float seconds) const {
    if (const eng::AudioSource* source = audioSource.get(); source != nullptr && source->clip)
        return seconds * static_cast<float>(source->clip->frequency);
    return seconds * kFallbackRate;
}

eng::Routine SpawnEnemy::SpawnEnemies() {
    const int count = static_cast<int>(m_WaveList.wave.size());
    // The last entry that spawns on each difficulty: a run is done once its own have come, so
    // a list ending in harder entries does not leave an easier run waiting with no enemy left.
    std::array<int, 3> lastOn{-1, -1, -1};
    for (int i = 0; i < count; ++i) {
        const Wave& w = m_WaveList.wave[static_cast<std::size_t>(i)];
        lastOn[0] = w.isNormalEnemy ? i : lastOn[0];
        lastOn[1] = w.isNormalEnemy || w.isHardEnemy ? i : lastOn[1];
        lastOn[2] = w.isNormalEnemy || w.isHardEnemy || w.isInsaneEnemy ? i : lastOn[2];
    }
    for (currentWave = 0; currentWave < count; ++currentWave) {
        const Wave& entry = m_WaveList.wave[static_cast<std::size_t>(currentWave)];
        if (currentWave == count - 1 ||
            (lastOn[runDifficulty()] >= 0 && currentWave > lastOn[runDifficulty()]))
            trackIsDone = true;
        if (runState(world()).gameOver)
            co_await eng::nextFrame();
        if (!playerObj)
            co_await eng::nextFrame();

        // The music is the clock: the wait goes on at time scale 0 and starts over with the
        // boss music. A time the track cannot reach goes by game time from its end instead.
        const float target = targetPosition(entry.timeOfSpawn);
        if (target > musicPosition())
            co_await eng::waitUntil([this, target] {
                followGameTimeIfUnreachable(target);
                return !(target > musicPosition());
            });

        // The flags are read after the wait: the level's control object may be gone by then.
        const RunChoice* flags = levelInitialization.get();
        const bool normal = flags ? flags->isNormal : !haveLevelInitialization_;
        const bool hard = flags && flags->isHard;
        const bool insane = flags && flags->isInsane;
        if (normal) {
            if (entry.isNormalEnemy)
                InstantiateEnemy();
            else
                co_await eng::nextFrame();
        }
        if (hard) {
            if (entry.isNormalEnemy)
                InstantiateEnemy();
            if (entry.isHardEnemy)
                InstantiateEnemy();
            else
                co_await eng::nextFrame();
        }
        if (insane) {
            if (entry.isNormalEnemy)
                InstantiateEnemy();
            if (entry.isHardEnemy)
                InstantiateEnemy();
            if (entry.isInsaneEnemy)
                InstantiateEnemy();
        }
        if (entry.isBoss)
            BossBattle();
    }
}

int SpawnEnemy::runDifficulty() const {
    const RunChoice* flags = levelInitialization.get();
    if (flags == nullptr)
        return 0;
    return flags->isInsane ? 2 : flags->isHard ? 1 : 0;
}

void SpawnEnemy::BossBattle() {
    if (audioController* bgm = theBGM.get())
        bgm->ChangeBGM(bgm->bossMusic);
}

// currentWave must be a valid index here, as the vector access is unchecked; the routine's loop
// sees to that.
void SpawnEnemy::InstantiateEnemy() {
    const Wave& entry = m_WaveList.wave[static_cast<std::size_t>(currentWave)];
    const eng::Template* enemy = world().templates().find(entry.enemyToSpawn);
    // A negative index turns into a huge unsigned one, so the single size comparison below covers
    // both ends.
    const auto point = static_cast<std::size_t>(entry.spawnPointIndex);
    eng::GameObject* at = point < _spawnPoints.size() ? _spawnPoints[point].get() : nullptr;
    if (enemy == nullptr || at == nullptr) {
        eng::log::warning("SpawnEnemy: entry " + std::to_string(currentWave) + " (" +
                          entry.enemyToSpawn + " at spawn point " +
                          std::to_string(entry.spawnPointIndex) + ") has no " +
                          (enemy == nullptr ? "template" : "spawn point") + "; nothing spawned.");
        return;
    }
    const eng::Vec3 position = at->transform().position();
    // One build scope around the copy: its behaviours wake up with the spawn point's position
    // and the entry's record already in place.
    eng::World::BuildScope scope(world());
    eng::GameObject& copy = world().instantiate(*enemy);
    copy.transform().setPosition(position);
    SpawnInformations(copy, currentWave);
    ++enemiesSpawned_;
}

// A template without a SpawnInfo still gives a working spawn; only the record of its origin is
// missing.
void SpawnEnemy::SpawnInformations(eng::GameObject& spawn, int c) {
    const Wave& entry = m_WaveList.wave[static_cast<std::size_t>(c)];
    SpawnInfo* info = spawn.getComponent<SpawnInfo>();
    if (info == nullptr) {
        // Reported once per template, not once per copy.
        if (std::find(reportedTemplates_.begin(), reportedTemplates_.end(), entry.enemyToSpawn) ==
            reportedTemplates_.end()) {
            reportedTemplates_.push_back(entry.enemyToSpawn);
            eng::log::warning("SpawnEnemy: template " + entry.enemyToSpawn + " has no SpawnInfo.");
        }
        return;
    }
    info->m_SpawnName = entry.enemyToSpawn;
    info->m_SpawnPointIndex = entry.spawnPointIndex;
    info->m_SpawnTime = entry.timeOfSpawn;
}
