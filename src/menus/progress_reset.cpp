/*
 * Erases stored progress after a confirmation, credits the balance, and switches the ship during a
 * level. The reset opens a question, binds its two buttons, and on yes queues the erase to run
 * between two scenes before loading the current scene again. The credit changes the stored balance
 * and then has the game manager update its count. The ship switch works on the run state alone and
 * asks the level to select its character again.
 */
#include "menus/progress_reset.hpp"

#include "flow/game_manager.hpp"
#include "flow/level_initialization.hpp"
#include "interface/panel_fader.hpp"
#include "interface/translate_text.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"
#include "run/texts.hpp"

namespace {

// Looks up an answer button by its object name. A missing object and an object without a button
// both give null with a warning, and the caller then skips binding that answer.
eng::Button* buttonNamed(eng::World& world, const char* name) {
    eng::GameObject* o = world.find(name);
    eng::Button* b = o != nullptr ? o->getComponent<eng::Button>() : nullptr;
    if (b == nullptr)
        eng::log::warning(std::string("Reset: no button \"") + name + "\" to answer with.");
    return b;
}

} // namespace

void Reset::start() {
    if (eng::GameObject* panel = notificationCanvas.get())
        panelFader = panel->getComponent<PanelFader>();
}

// Can run many times on the same object, so each step must bear repeating: panels are switched on
// again, the question is set again, and listeners are added only to buttons not bound before.
void Reset::ResetButton() {
    if (eng::GameObject* panel = notificationCanvas.get())
        panel->setActive(true);
    if (eng::GameObject* panel = optionPanel.get())
        panel->setActive(true);
    eng::Button* yes = buttonNamed(world(), "YesButton");
    eng::Button* no = buttonNamed(world(), "NoButton");
    if (eng::Text* text = notificationText.get())
        if (auto* pair = text->getComponent<TranslateText>())
            pair->set(phrase(world(), "reset.question"));
    // Compares the button found now with the one bound earlier. Without this, opening the question
    // three times would run the reset three times on one click. A different button object under
    // the same name gets its own listener.
    if (yes != nullptr && boundYes_.get() != yes) {
        boundYes_ = *yes;
        // The listener holds a reference and checks it on each click, so a click after this
        // component is gone does nothing.
        yes->onClick.addListener([ref = eng::Ref<Reset>(*this)] {
            if (Reset* r = ref.get())
                r->ResetToDefault();
        });
    }
    if (no != nullptr && boundNo_.get() != no) {
        boundNo_ = *no;
        no->onClick.addListener([ref = eng::Ref<Reset>(*this)] {
            if (Reset* r = ref.get())
                r->CloseNotification();
        });
    }
    if (PanelFader* fader = panelFader.get())
        fader->FadeIn();
}

void Reset::ResetToDefault() {
    eng::SceneManager& scenes = eng::scenes(world());
    // After the menu's objects are gone: what they save on the way out (the volumes) would
    // otherwise outlive the erase.
    scenes.betweenScenes([](eng::World& w) { w.store().deleteAll(); });
    // Loading the scene that is already active rebuilds it, and the erase queued above runs in
    // between, so the new objects start from an empty store.
    const std::string again = scenes.activeScene();
    scenes.load(again);
}

void Reset::CloseNotification() {
    if (eng::GameObject* panel = optionPanel.get())
        panel->setActive(false);
    if (eng::GameObject* panel = notificationCanvas.get())
        panel->setActive(false);
}

void AdminPanelControl::start() {
    gameManager = getComponent<GameManager>();
}

// Reads the balance from the store on each call and not from a cached number, so a purchase made
// in between is kept. With 30 stored, an amount of 20 leaves 50. The store is written before the
// count is updated.
void AdminPanelControl::AddRuvuruzav(int amount) {
    eng::PreferenceStore& store = world().store();
    store.setInt(keys::count, keys::readInt(store, keys::count) + amount);
    if (GameManager* gm = gameManager.get())
        gm->UpdateRuvuruzavCount();
}

// The order carries meaning: entry 0 stands for no change, and entry v stands for ship v - 1.
AdminDropdown::AdminDropdown()
    : names{"Default",         "Hills Shatterer", "Striking Carter", "Chariot of the Gods",
            "Screaming Death", "Raging Poney"} {}

void AdminDropdown::start() {
    if (eng::Dropdown* d = dropdown.get())
        d->options.insert(d->options.end(), names.begin(), names.end());
    levelInitialization = getComponent<LevelInitialization>();
}

void AdminDropdown::DropDownIndex(int) {
    const eng::Dropdown* d = dropdown.get();
    if (d == nullptr)
        return;
    const int v = d->value();
    // "Default" leaves the run's ship as it is and skips the new selection as well.
    if (v == 0)
        return;
    if (v < 0 || v >= static_cast<int>(names.size())) {
        eng::log::warning("AdminDropdown: there is no ship at option " + std::to_string(v) + ".");
        return;
    }
    // Option 2 selects ship 1. Only the run state changes, not the stored character, and it must
    // be set before CharacterSelection is called.
    runState(world())._character = v - 1;
    if (LevelInitialization* init = levelInitialization.get())
        init->CharacterSelection();
}
