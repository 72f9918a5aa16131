#include "outcome/level_end.hpp"

#include <algorithm>
#include <array>

#include "audio/audio_controller.hpp"
#include "interface/translate_text.hpp"
#include "outcome/score.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"
#include "platform/replay/replay.hpp"
#include "platform/scenes/scene_manager.hpp"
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

void setTranslated(const eng::Ref<eng::Text>& text, const Phrase& words) {
    if (eng::Text* t = text.get())
        setTitle(t->gameObject(), words);
}

// Filled stars for the earned, hollow ones for the rest.
std::string starRow(int stars) {
    std::string out;
    for (int k = 0; k < 3; ++k)
        out += k < stars ? "\u2605" : "\u2606";
    return out;
}

// Joins the run's openings into one line, language by language.
void addLine(Phrase& lines, const Phrase& line) {
    lines.byLanguage.resize(std::max(lines.byLanguage.size(), line.byLanguage.size()));
    for (std::size_t i = 0; i < line.byLanguage.size(); ++i) {
        std::string& to = lines.byLanguage[i];
        if (!to.empty())
            to += "  \u00B7  ";
        to += line.byLanguage[i];
    }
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
        const std::string& recordKey;
        bool unlocks;
        // The words of the difficulty three stars open, or null.
        const char* opensNext;
        const char* name;
    };
    const Difficulty order[] = {
        {init->isInsane, thisLevelInsane, false, nullptr, "Insane"},
        {init->isHard, thisLevelHard, false, "end.insaneUnlocked", "Hard"},
        {init->isNormal, thisLevelNormal, true, "end.hardUnlocked", "Normal"},
    };
    const std::array<int, 3> quotas = starQuotas(victory, init);
    const eng::PreferenceStore& prefs = world().store();
    for (const Difficulty& d : order) {
        if (!d.chosen)
            continue;
        difficulty_ = d.name;
        const int before = d.recordKey.empty() ? 0 : keys::readInt(prefs, d.recordKey);
        const int starsBefore = d.recordKey.empty() ? 0 : starsFor(before, quotas);
        if (!runState(world()).gameOver && victory->victoryCount >= quotas[0]) {
            outcome_ = Outcome::Victory;
            setTitle(gameStateObject, phrase(world(), "end.victory"));
            runStars_ = starsFor(victory->victoryCount, quotas);
            bestStars_ = std::max(runStars_, starsBefore);
            Phrase opened;
            if (d.unlocks && !nextLevel.empty() && keys::readInt(prefs, nextLevel) != 1)
                addLine(opened,
                        phrase(world(), "end.levelUnlocked").with(keys::levelPosition(nextLevel)));
            if (d.opensNext != nullptr && runStars_ == 3 && starsBefore < 3)
                addLine(opened, phrase(world(), d.opensNext));
            setTranslated(openedText, opened);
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
            bestStars_ = starsBefore;
            runState(world()).gamePaused = true;
            if (ready != nullptr)
                ready->GameStop();
        }
        setTranslated(starsText, starsLine(world(), runStars_, bestStars_));
        break;
    }
    // What the end screen most likely leads to, Next level or Retry, fetched while it shows.
    eng::scenes(world()).warm(
        world(), outcome_ == Outcome::Victory && !nextLevel.empty() ? nextLevel : levelName);
}

bool levelEnd::keepReplay(bool best) {
    eng::ReplayRecorder* recorder = world().findSystem<eng::ReplayRecorder>();
    return recorder != nullptr && !levelName.empty() &&
           recorder->keep(levelName + "-" + difficulty_, best);
}

Phrase levelEnd::starsLine(eng::World& world, int run, int best) {
    return phrase(world, "end.stars").with(starRow(run)).with(starRow(best));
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
