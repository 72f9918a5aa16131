#include "outcome/level_end.hpp"

#include "audio/audio_controller.hpp"
#include "interface/translate_text.hpp"
#include "outcome/score.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"
#include "platform/replay/replay.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_choice.hpp"
#include "run/run_hold.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"
#include "run/texts.hpp"

namespace {
void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get())
        o->setActive(active);
}

void setTitle(const eng::Ref<eng::GameObject>& title, const Phrase& words) {
    if (eng::GameObject* o = title.get())
        if (TranslateText* text = o->getComponent<TranslateText>())
            text->set(words);
}
} // namespace

void levelEnd::start() {
    m_LevelInitialization = world().find("LevelInitialization");
    theAM = world().findObjectOfType<audioController>();
    audioSource = getComponent<eng::AudioSource>();
    if (eng::AudioSource* source = audioSource.get())
        source->clip = newTrack;
    startTime_ = world().time().time;
}

void levelEnd::LevelIsCompleted() {
    ++completionReports_;
    if (!audioSource || !newTrack)
        return;
    // Without a music controller the victory stays silent, but the level still ends.
    if (audioController* music = theAM.get())
        music->ChangeBGM(newTrack);
    startRoutine(WaitForSound());
}

eng::Routine levelEnd::WaitForSound() {
    co_await eng::waitSeconds(vDuration);
    CompleteLevel();
}

void levelEnd::CompleteLevel() {
    // A run ends once: a second report or a death behind the victory screen would otherwise
    // turn steering back on and overwrite the outcome.
    if (ended_)
        return;
    ended_ = true;
    runTime_ = static_cast<float>(world().time().time - startTime_);
    runState(world()).isEnabledBool = false;
    setActive(endUI, true);
    setActive(HUDObject, false);
    if (eng::GameObject* figure = scoreManager.get())
        if (ScoreCounter* counter = figure->getComponent<ScoreCounter>())
            if (eng::Text* text = counter->finalScore.get())
                text->text = std::to_string(runState(world()).aScore);

    eng::GameObject* control = m_LevelInitialization.get();
    VictoryConditions* victory = control ? control->getComponent<VictoryConditions>() : nullptr;
    const RunChoice* init = control ? control->getComponent<RunChoice>() : nullptr;
    RunHold* ready = control ? control->getComponent<RunHold>() : nullptr;
    if (victory == nullptr || init == nullptr) {
        eng::log::warning("levelEnd: Can't find the LevelInitialization game object.");
        return;
    }
    const float percent = victory->CountingKills();
    if (eng::Text* text = enemyKilledText.get())
        text->text = eng::formatFloat(percent) + " %";

    struct Difficulty {
        bool chosen;
        int oneStarQuota;
        const std::string& recordKey;
        bool unlocks;
        const char* name;
    };
    const Difficulty order[] = {
        {init->isInsane, victory->v_InsaneQuota1S, thisLevelInsane, false, "Insane"},
        {init->isHard, victory->v_HardQuota1S, thisLevelHard, false, "Hard"},
        {init->isNormal, victory->v_NormalQuota1S, thisLevelNormal, true, "Normal"},
    };
    for (const Difficulty& d : order) {
        if (!d.chosen)
            continue;
        difficulty_ = d.name;
        if (!runState(world()).gameOver && victory->victoryCount >= d.oneStarQuota) {
            outcome_ = Outcome::Victory;
            setTitle(gameStateObject, phrase(world(), "end.victory"));
            if (d.unlocks) {
                store(nextLevel, 1);
                for (const std::string& key : alsoUnlocks)
                    store(key, 1);
            }
            // A tie counts as a new record and rewrites the percentage. A level without record
            // keys keeps none (and no stray "BestScore").
            if (!d.recordKey.empty() &&
                victory->victoryCount >= keys::readInt(world().store(), d.recordKey)) {
                store(d.recordKey, victory->victoryCount);
                store(d.recordKey + "BestScore", eng::roundToInt(percent));
                // The record's run is kept to be watched again.
                keepReplay(true);
            }
        } else {
            outcome_ = Outcome::Failure;
            setTitle(gameStateObject, phrase(world(), "end.failed"));
            runState(world()).gamePaused = true;
            if (ready != nullptr)
                ready->GameStop();
        }
        break;
    }
}

bool levelEnd::keepReplay(bool best) {
    eng::ReplayRecorder* recorder = world().findSystem<eng::ReplayRecorder>();
    return recorder != nullptr && !levelName.empty() &&
           recorder->keep(levelName + "-" + difficulty_, best);
}

void levelEnd::store(const std::string& key, int value) {
    // A key the scene left unset (the last level has no next one) is not worth an entry.
    if (key.empty())
        return;
    world().store().setInt(key, value);
    recordsWritten_.push_back({key, value});
}

void levelEnd::onDestroy() {
    // The scene is closing, whatever the outcome: the run's stones join the balance.
    eng::PreferenceStore& prefs = world().store();
    prefs.setInt(keys::count, keys::readInt(prefs, keys::count) + runState(world()).aScore);
}
