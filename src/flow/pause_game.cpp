/*
 * Runs the pause panel with its main-menu question, the choices on the end screen, and the launch
 * of a level through the loader scene. PausePanel moves between playing, paused and asking: hold()
 * stops time and sound, show() picks what is visible, and Resume() undoes both. paused_ records
 * whether this panel holds the run, and heldSounds_ which sounds it has to wake. Retry and Next
 * both go through launchThroughLoader, which restores normal time itself.
 */
#include "flow/pause_game.hpp"

#include "flow/game_ready.hpp"
#include "flow/run_controls.hpp"
#include "flow/scene_loading.hpp"
#include "interface/translate_text.hpp"
#include "outcome/level_end.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/application.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/replay/replay.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"
#include "run/texts.hpp"

namespace {
constexpr const char* kLoaderScene = "Loader";

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get())
        o->setActive(active);
}

// Normal time through the level's run control, as its return-to-menu control does.
void normalTime(eng::World& world) {
    // Cleared first, since GameReady's GameStop() derives the time scale from this flag.
    runState(world).gamePaused = false;
    if (GameReady* ready = world.findObjectOfType<GameReady>()) {
        ready->GameStop();
        return;
    }
    world.setTimeScale(1.0f);
}
} // namespace

namespace run {
bool launchThroughLoader(eng::World& world, const std::string& level) {
    eng::SceneManager& scenes = eng::scenes(world);
    // Both scenes are checked before the launch is claimed, so a bad name leaves the claim, the
    // clock and the load data untouched.
    if (level.empty() || scenes.scene(level) == nullptr || scenes.scene(kLoaderScene) == nullptr) {
        eng::log::warning("Cannot launch '" + level + "': no such scene to load.");
        return false;
    }
    if (!run::claimLaunch(world, nullptr))
        return false; // another launch is on its way
    normalTime(world);
    LoadingData::m_LoadData(world) = level;
    return scenes.load(kLoaderScene);
}
} // namespace run

void PausePanel::start() {
    end_ = world().findObjectOfType<levelEnd>();
}

void PausePanel::update() {
    const eng::Controls& c = world().input().controls;
    const bool pause = c.wasPressed(eng::Control::Pause);
    // Back never opens the panel, it only steps back: from the question to the pause panel, and
    // from there into play. Pause does the same once paused.
    if (!pause && !c.wasPressed(eng::Control::Back))
        return;
    if (!paused_) {
        if (pause)
            Pause();
    } else if (const eng::GameObject* ask = confirmPanel.get(); ask && ask->activeSelf()) {
        Stay();
    } else {
        Resume();
    }
}

void PausePanel::onEnable() {
    // The listener captures a Ref, not `this`, so a call that comes after the panel is gone finds
    // null and does nothing.
    listener_ = eng::application(world()).addLeaveListener([ref = eng::Ref<PausePanel>(*this)] {
        if (PausePanel* p = ref.get())
            p->Pause();
    });
}

void PausePanel::onDisable() {
    eng::application(world()).removeLeaveListener(listener_);
    listener_ = 0;
}

bool PausePanel::canPause() const {
    // gamePaused may also be set by the ready panel. Refusing then keeps Resume() from starting a
    // run that this panel did not stop.
    if (paused_ || runState(world()).gamePaused)
        return false;
    const levelEnd* end = end_.get();
    return end == nullptr || !end->hasEnded();
}

void PausePanel::hold() {
    paused_ = true;
    if (auto* pause = getComponent<PauseGame>())
        pause->startRoutine(pause->GameStop());
    else
        world().setTimeScale(0.0f);
    // The waves follow the music, so the music waits too.
    heldSounds_.clear();
    // Only sounds playing now are noted, so Resume() doesn't wake those that were already silent.
    // They are kept as Refs because a source may be destroyed during the pause.
    for (eng::AudioSource* s : world().findObjectsOfType<eng::AudioSource>())
        if (s->isPlaying()) {
            s->pause();
            heldSounds_.emplace_back(*s);
        }
}

void PausePanel::show(bool pause, bool confirm) {
    setActive(HUDObject, !pause && !confirm);
    setActive(pausePanel, pause);
    setActive(confirmPanel, confirm);
}

void PausePanel::Pause() {
    if (!canPause())
        return;
    hold();
    show(true, false);
}

void PausePanel::AskMainMenu() {
    // The question can be asked straight from play, which then has to be held first. When already
    // paused, a second hold() would clear heldSounds_ and find nothing playing, leaving Resume()
    // no sounds to wake.
    if (!paused_) {
        if (!canPause())
            return;
        hold();
    }
    show(false, true);
}

void PausePanel::Stay() {
    if (paused_)
        show(true, false);
}

void PausePanel::Resume() {
    if (!paused_)
        return;
    paused_ = false;
    show(false, false);
    normalTime(world());
    for (const eng::Ref<eng::AudioSource>& held : heldSounds_)
        if (eng::AudioSource* s = held.get())
            s->unPause();
    heldSounds_.clear();
}

void PausePanel::Retry() {
    run::launchThroughLoader(world(), eng::scenes(world()).activeScene());
}

bool EndScreenChoices::nextAvailable() const {
    return !nextLevel.empty() && eng::scenes(world()).scene(nextLevel) != nullptr &&
           keys::readInt(world().store(), keys::levelUnlocked(nextLevel)) == 1;
}

void EndScreenChoices::update() {
    // The end screen is shown before its outcome (and the unlock) is written: look a frame on.
    if (checked_)
        return;
    checked_ = true;
    // Decided once, on the first update; Next() asks nextAvailable() again before it launches.
    if (eng::Button* next = nextButton.get())
        next->gameObject().setActive(nextAvailable());
    // A replay being watched records nothing to save.
    const eng::ReplayRecorder* recorder = world().findSystem<eng::ReplayRecorder>();
    if (eng::Button* replay = replayButton.get())
        replay->gameObject().setActive(recorder != nullptr && recorder->recording());
}

void EndScreenChoices::SaveReplay() {
    eng::Button* button = replayButton.get();
    levelEnd* level = end.get();
    // interactable doubles as the "not saved yet" mark: a successful save switches it off, and
    // further calls end here.
    if (button == nullptr || level == nullptr || !button->interactable)
        return;
    // Once saved it is kept; a failure (said in the log) may be tried again.
    const bool saved = level->keepReplay(false);
    button->interactable = !saved;
    if (TranslateText* label = button->gameObject().getComponentInChildren<TranslateText>())
        label->set(phrase(world(), saved ? "end.replaySaved" : "end.replayNotSaved"));
}

void EndScreenChoices::Retry() {
    run::launchThroughLoader(world(), eng::scenes(world()).activeScene());
}

void EndScreenChoices::Next() {
    if (nextAvailable())
        run::launchThroughLoader(world(), nextLevel);
}
