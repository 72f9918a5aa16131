/*
 * Fills the scrolling list of level buttons and starts the level whose button is pressed. start()
 * looks up the loader and click-sound objects, then calls FillList, which copies the template once
 * per entry of levelList, merges the stored unlock state and attaches a listener that calls
 * LoadLevels. LoadLevels claims the launch, stores the difficulty and hands over to the LoadAsync
 * routine, which drives the progress display. One string, built by levelKey, serves as scene name
 * and as the base of the store keys, so the chapter index and the number labels must be set before
 * it is asked for.
 */
#include "menus/level_manager.hpp"

#include <algorithm>

#include "audio/audio_button_click.hpp"
#include "flow/scene_loading.hpp"
#include "interface/translate_text.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

namespace {

// SaveAllKeys seeds a key just for buttons whose object carries this tag, so the template has to
// have it.
constexpr const char* kButtonTag = "LevelButton";

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get())
        o->setActive(active);
}

// The template is built at the origin; its widgets move to the button's row.
void moveWidgets(eng::GameObject& root, eng::Vec2 by) {
    // One common offset for the whole subtree keeps the button's inner layout intact.
    for (eng::Widget* w : root.getComponentsInChildren<eng::Widget>(true))
        w->rect = w->rect.movedBy(by);
}

} // namespace

void LevelManager::start() {
    // A lookup that finds nothing leaves the reference as it was; the later uses test for null.
    if (eng::GameObject* loader = world().find("LevelLoader"))
        levelLoad = loader->getComponent<LevelLoad>();
    if (eng::GameObject* transport = world().find("_TransportManager"))
        audioButtonClick = transport->getComponent<AudioButtonClick>();
    // Must precede FillList, which does nothing for another chapter index.
    chapterSelected = 0;
    FillList();
    setActive(swipeButtonLeft, false);
}

// Joins the chapter index and the label's text: index 0 and label "1" give "Level01". It reads the
// live widget, so a label changed later would change the key.
std::string LevelManager::levelKey(const eng::GameObject& button) const {
    const LevelButton* b = button.getComponent<LevelButton>();
    const eng::Text* label = b ? b->levelNumberLabel.get() : nullptr;
    return "Level" + std::to_string(chapterSelected) + (label ? label->text : std::string());
}

void LevelManager::FillList() {
    // Any other chapter leaves the buttons and texts of the last fill standing.
    if (chapterSelected != 0)
        return;
    if (eng::Text* t = chapterText.get()) {
        // The index counts from 0 and the title from 1, so index 0 reads "Chapter 1".
        const std::string number = std::to_string(chapterSelected + 1);
        if (TranslateText* pair = t->getComponent<TranslateText>())
            pair->set("Chapter " + number, "Chapitre " + number);
        else
            t->text = "Chapter " + number;
    }
    setActive(swipeButtonRight, false);
    setActive(swipeButtonLeft, false);
    // Leaves before the old buttons are destroyed, and before any key is seeded.
    if (!levelButton) {
        eng::log::warning("LevelManager has no level button template.");
        return;
    }

    // A second fill replaces the buttons of the first.
    for (const eng::Ref<eng::GameObject>& old : buttons_)
        if (eng::GameObject* o = old.get())
            world().destroy(*o);
    buttons_.clear();

    const eng::PreferenceStore& store = world().store();
    eng::GameObject* list = spacer.get();
    const eng::ScrollList* scroll = list ? list->getComponent<eng::ScrollList>() : nullptr;
    // Without a scroll list the rows are laid out against the whole reference screen.
    const eng::ScreenRect area =
        scroll ? scroll->rect
               : eng::ScreenRect{0, 0, eng::kUiReferenceWidth, eng::kUiReferenceHeight};
    for (std::size_t k = 0; k < levelList.size(); ++k) {
        Level& entry = levelList[k];
        eng::GameObject& copy = world().instantiate(levelButton, transform().parent());
        if (list != nullptr)
            copy.transform().setParent(&list->transform(), false);
        copy.transform().localScale = eng::Vec3{0.88f, 0.88f, 0.88f};
        // Row k hangs k + 1 pitches below the top: at a pitch of 180 the first button moves to 180
        // below it, the second to 360.
        moveWidgets(copy, {area.x, area.top() - rowPitch * static_cast<float>(k + 1)});
        // Recorded before the component check, so that even an incomplete copy is destroyed by the
        // next fill.
        buttons_.emplace_back(copy);

        LevelButton* b = copy.getComponent<LevelButton>();
        eng::Button* press = copy.getComponent<eng::Button>();
        if (b == nullptr || press == nullptr) {
            eng::log::warning("The level button template lacks its LevelButton or button.");
            continue;
        }
        if (eng::Text* t = b->levelText.get()) {
            const std::string& french =
                entry._levelTextFrench.empty() ? entry._levelText : entry._levelTextFrench;
            if (TranslateText* pair = t->getComponent<TranslateText>())
                pair->set(entry._levelText, french);
            else
                t->text = entry._levelText;
        }
        if (eng::Text* t = b->levelNumberLabel.get())
            t->text = entry._levelNumber;

        // The number label was written just above; before that the key would hold the template's
        // own text.
        const std::string L = levelKey(copy);
        // The store can open a level but not shut one: a value other than 1 leaves the entry's own
        // settings in force. The result is written into levelList and so lasts into the next fill.
        if (store.getInt(keys::levelUnlocked(L)) == 1) {
            entry._isInteractible = true;
            entry._unlocked = 1;
        }
        b->unlocked = entry._unlocked;
        // A level without a scene yet stays shut, whatever the store says.
        const bool exists = eng::scenes(world()).scene(L) != nullptr;
        press->interactable = entry._isInteractible && exists;
        setActive(b->comingSoon, !exists);
        // The listener holds its own copy of the name, so a later change of chapterSelected does
        // not alter what this button loads, and a reference that it tests in case the manager is
        // gone.
        press->onClick.addListener([ref = eng::Ref<LevelManager>(*this), L] {
            if (LevelManager* m = ref.get())
                m->LoadLevels(L);
        });
        if (!b->stars.empty())
            setActive(b->stars.front(),
                      keys::readInt(store, keys::levelBestKills(L, keys::Difficulty::Normal)) >=
                          keys::readInt(store, keys::levelNormalQuota(L)));
    }
    // Comes last because it reads the finished buttons, their labels and their unlocked values.
    SaveAllKeys();
}

void LevelManager::SaveAllKeys() {
    eng::PreferenceStore& store = world().store();
    // The test is for the key's presence, not its value: a stored 0 also counts as seeded, and
    // progress is not overwritten by the list's defaults.
    if (store.hasKey(keys::levelUnlocked(keys::levelName(0, 1))))
        return;
    // The buttons of this list, shown or not: the list may sit on a hidden panel.
    for (const eng::Ref<eng::GameObject>& ref : buttons_)
        if (const eng::GameObject* button = ref.get())
            if (const LevelButton* b = button->getComponent<LevelButton>();
                b != nullptr && button->compareTag(kButtonTag))
                store.setInt(keys::levelUnlocked(levelKey(*button)), b->unlocked);
}

void LevelManager::OnSwipeRight() {
    chapterSelected += 1;
    if (chapterSelected > static_cast<int>(chapterIndex.size()))
        chapterSelected = 9;
    FillList();
}

void LevelManager::OnSwipeLeft() {
    // Arriving at 0, or pressing again there, rebuilds the list, as 0 is the index FillList works
    // for.
    chapterSelected = std::max(chapterSelected - 1, 0);
    FillList();
}

void LevelManager::LoadLevels(std::string value) {
    if (run::launchPending(world()))
        return; // one level at a time, whichever section started it
    if (eng::scenes(world()).scene(value) == nullptr) {
        eng::log::warning("Cannot load " + value + ": no such scene.");
        return;
    }
    // Claimed after the scene check, so a refused name does not block the next press.
    run::claimLaunch(world(), this);
    // The level reads the difficulty from the store: the selected one, lowered to what this
    // level has earned.
    eng::PreferenceStore& store = world().store();
    store.setInt(
        keys::difficultySelected,
        keys::earnedDifficulty(store, value, keys::readInt(store, keys::difficultySelected)));
    setActive(menuPanel, false);
    setActive(chapterPanel, false);
    if (AudioButtonClick* click = audioButtonClick.get())
        click->ButtonPressedAudio(3);
    startRoutine(LoadAsync(std::move(value)));
}

// Takes the name by value: the routine's frame then owns the string across its suspensions, where
// a reference could dangle.
eng::Routine LevelManager::LoadAsync(std::string value) {
    auto load = eng::scenes(world()).loadAsync(value);
    LevelLoad* screen = levelLoad.get();
    if (screen != nullptr)
        setActive(screen->loadingScreen, true);
    // A load that could not be started skips the loop. The screen is fetched again on each pass
    // because it may disappear between frames.
    while (load && !load->isDone()) {
        if (screen = levelLoad.get(); screen != nullptr)
            LevelLoad::showProgress(load->progress(), screen->slider.get(),
                                    screen->progressText.get());
        // Gives the frame back to the engine; without it the loop would spin inside one frame.
        co_await eng::nextFrame();
    }
}
