/*
 * Keeps a selection of chapter, level and difficulty, draws the page for it and launches the level
 * shown. The handlers change one index and call FillList, which first corrects the selection to
 * what is unlocked, then updates the widgets, and last writes the selection to the store and the
 * level's name to LoadingData. StartLoadLevels relies on that name, so a change that bypasses
 * FillList would launch the level drawn before. LevelDropDown lists the chapters reached and
 * passes its choice to ChapterSelection, and levelLockWords words the notice for a locked level.
 */
#include "menus/level_selection_manager.hpp"

#include <algorithm>

#include "audio/audio_button_click.hpp"
#include "flow/scene_loading.hpp"
#include "interface/menu_widgets.hpp"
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

constexpr const char* kLoaderScene = "Loader";

// Sets a text's two strings through its TranslateText and shows the stored language's one.

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get())
        o->setActive(active);
}

void setInteractable(const eng::Ref<eng::Button>& button, bool interactable) {
    if (eng::Button* b = button.get())
        b->interactable = interactable;
}

void fadeOut(const eng::Ref<eng::GameObject>& panel) {
    if (eng::GameObject* p = panel.get())
        if (PanelFader* fader = p->getComponent<PanelFader>())
            fader->FadeOut();
}

// A stored selection outside its range is one warning and the first choice.
int storedIndex(const eng::PreferenceStore& store, std::string_view key, int last) {
    // The upper bound is inclusive: with last = 2 the values 0, 1 and 2 pass, while 3 and -1 give
    // 0. The store is not corrected here; FillList writes the selection back later.
    const int v = keys::readInt(store, key);
    if (v >= 0 && v <= last)
        return v;
    eng::log::warning("Stored \"" + std::string(key) + "\" = " + std::to_string(v) +
                      " is out of range; showing 0.");
    return 0;
}

keys::Difficulty difficultyOf(int d) {
    // Clamped before the cast, so -1 becomes the first difficulty and 5 the third.
    return static_cast<keys::Difficulty>(std::clamp(d, 0, 2));
}

} // namespace

void LevelSelectionManager::start() {
    if (eng::GameObject* transport = world().find("_TransportManager"))
        audioButtonClick = transport->getComponent<AudioButtonClick>();
    else
        eng::log::warning("GameObject _TransportManager cannot be found.");

    eng::PreferenceStore& store = world().store();
    // The first level is opened before any selection is read, because CheckLevelDone can fall back
    // to position 0.
    const std::string first = keys::levelUnlocked(campaign.firstLevel());
    if (!first.empty() && keys::readInt(store, first) != 1)
        store.setInt(first, 1);

    const int chapters = static_cast<int>(campaign.chapters.size());
    // The chapter has to be restored before the level, whose range comes from chapter(). With no
    // chapters the upper bound is 0 rather than -1.
    chapterSelected = storedIndex(store, keys::chapterSelected, std::max(chapters - 1, 0));
    // The count itself is allowed, one past the last level: a chapter of 20 levels accepts 0 to
    // 20.
    levelSelected = storedIndex(store, keys::levelSelected, chapter().count());
    difficultySelected = storedIndex(store, keys::difficultySelected, 2);
    ChapterSelection(chapterSelected);
    // With an empty campaign ChapterSelection returns at once, and this call still draws the page.
    FillList();
}

void LevelSelectionManager::ChapterSelection(int index) {
    if (index < 0 || index >= static_cast<int>(campaign.chapters.size()))
        return;
    chapterSelected = index;
    // The length must change before FillList, as levelCount() reads it. The level position is
    // carried over from the previous chapter and checked there.
    LevelArrayResize(chapter().count(), levelIndex);
    showTranslated(chapterName.get(), chapterTitle(index));
    FillList();
}

Phrase LevelSelectionManager::chapterTitle(int index) {
    const auto c = static_cast<std::size_t>(index);
    // Phrase takes the French string first. A chapter with an empty English title gets the
    // numbered one, so index 2 is shown as 3, even if its French title is set.
    if (c < campaign.chapters.size() && !campaign.chapters[c].english.empty())
        return Phrase{{campaign.chapters[c].french, campaign.chapters[c].english}};
    return phrase(world(), "levels.chapter").with(std::to_string(index + 1));
}

const run::Chapter& LevelSelectionManager::chapter() const {
    static const run::Chapter none;
    // A negative index turns into a huge unsigned value and fails the bound test, so it yields the
    // shared empty chapter like an index that is too large. The static object keeps the returned
    // reference valid.
    const auto c = static_cast<std::size_t>(chapterSelected);
    return c < campaign.chapters.size() ? campaign.chapters[c] : none;
}

std::string LevelSelectionManager::shownLevel() const {
    return chapter().at(levelSelected);
}

bool LevelSelectionManager::shownLevelExists() const {
    return eng::scenes(world()).scene(shownLevel()) != nullptr;
}

bool LevelSelectionManager::unlockedAt(int position) const {
    const std::string level = chapter().at(position);
    return !level.empty() && keys::readInt(world().store(), keys::levelUnlocked(level)) == 1;
}

// Redraws the page from the three selected indices. The order matters: the level is settled first,
// then the difficulty it allows, then the widgets that depend on both, and the saving comes last.
void LevelSelectionManager::FillList() {
    eng::PreferenceStore& store = world().store();
    // A position that holds no level (one kept from a longer chapter) falls back too.
    if (!unlockedAt(levelSelected))
        CheckLevelDone();
    // Number and name are taken after the fallback above, which may have moved levelSelected.
    const int n = levelSelected + 1;
    const std::string L = shownLevel();

    // While the position is below levelCount(), either the arrow or the lock is shown, never both;
    // at levelCount() both are hidden.
    setActive(swipeButtonRight, unlockedAt(levelSelected + 1) && levelSelected < levelCount());
    setActive(nextLevelLock, !unlockedAt(levelSelected + 1) && levelSelected < levelCount());
    setActive(swipeButtonLeft, levelSelected != 0);

    // Both numbers count from 1: chapter index 0 with level index 4 reads "1-5".
    const std::string position = std::to_string(chapterSelected + 1) + "-" + std::to_string(n);
    showTranslated(levelHeader.get(), phrase(world(), "levels.level").with(position));

    setInteractable(difficultyButton[0], true);
    // May lower difficultySelected, so it precedes the difficulty's name, its marking, the stars
    // and the progress.
    CheckDifficultyDone();
    auto record = [&](keys::Difficulty d) {
        return keys::readInt(store, keys::levelBestKills(L, d));
    };
    auto quota = [&](keys::Difficulty d, int k) {
        return keys::readInt(store, keys::levelStarQuota(L, d, k));
    };
    // The third star on Hard opens Insane. Below it Insane stays shut, and Hard needs the third
    // star on Normal. Meeting a quota is enough: for a Hard quota of 100, a record of 99 keeps
    // Insane shut and 100 opens it.
    if (record(keys::Difficulty::Hard) < quota(keys::Difficulty::Hard, 3)) {
        setInteractable(difficultyButton[2], false);
        setInteractable(difficultyButton[1],
                        record(keys::Difficulty::Normal) >= quota(keys::Difficulty::Normal, 3));
    } else {
        setInteractable(difficultyButton[2], true);
    }

    // Starts at 1 because Normal is enabled unconditionally. The locks mirror the interactable
    // flags set just above, and a missing button shows no lock.
    for (std::size_t i = 1; i < difficultyLock.size(); ++i) {
        const eng::Button* b = difficultyButton[i].get();
        setActive(difficultyLock[i], b != nullptr && !b->interactable);
    }

    static constexpr std::array<const char*, 3> names = {"levels.normal", "levels.hard",
                                                         "levels.insane"};
    const auto d = static_cast<std::size_t>(std::clamp(difficultySelected, 0, 2));
    showTranslated(difficultyText.get(), phrase(world(), names[d]));
    markDifficulty();

    const keys::Difficulty D = difficultyOf(difficultySelected);
    // Star k sits at element k - 1. With quotas of 10, 20 and 30, a record of 20 lights the first
    // two.
    for (int k = 1; k <= 3; ++k)
        setActive(stars[static_cast<std::size_t>(k - 1)], record(D) >= quota(D, k));
    const std::string best = std::to_string(keys::readInt(store, keys::levelBestPercent(L, D)));
    showTranslated(completionText.get(), phrase(world(), "levels.progress").with(best));

    // A position whose level has no scene yet cannot be launched.
    const bool exists = shownLevelExists();
    setInteractable(launchButton, exists);
    setActive(comingSoon, !exists);

    // Saved after the corrections, so the store receives the selection as drawn and not a locked
    // one.
    keys::keepInt(store, keys::chapterSelected, chapterSelected);
    keys::keepInt(store, keys::levelSelected, levelSelected);
    keys::keepInt(store, keys::difficultySelected, difficultySelected);
    // StartLoadLevels prepares the scene by this name.
    LoadingData::m_LoadData(world()) = L;
}

void LevelSelectionManager::markDifficulty() {
    for (std::size_t i = 0; i < difficultyButton.size(); ++i) {
        eng::Button* b = difficultyButton[i].get();
        if (b == nullptr)
            continue;
        // The buttons' own colours are taken on the first call alone. Later calls would find the
        // selected colour in the chosen button and keep it as its own, and the mark could not be
        // removed.
        if (!colorsCaptured_)
            difficultyColors_[i] = b->colors.normalColor;
        b->colors.normalColor = static_cast<int>(i) == difficultySelected ? b->colors.selectedColor
                                                                          : difficultyColors_[i];
    }
    colorsCaptured_ = true;
}

// Picks the position to show when the current one is locked: the last level if the key past it is
// unlocked, otherwise the first. For 20 levels that is 19 or 0; the max keeps an empty chapter
// from giving -1.
void LevelSelectionManager::CheckLevelDone() {
    // The finale's key is the one of the position past the last level.
    levelSelected = unlockedAt(levelCount()) ? std::max(levelCount() - 1, 0) : 0;
}

void LevelSelectionManager::CheckDifficultyDone() {
    // The result replaces the player's choice, so a step to a level with less earned also lowers
    // the difficulty for the levels visited next.
    difficultySelected = keys::earnedDifficulty(world().store(), shownLevel(), difficultySelected);
}

void LevelSelectionManager::OnSwipeRight() {
    // May step one past the last level, from 19 to 20 in a chapter of 20; FillList moves the
    // selection back if nothing is unlocked there.
    levelSelected = levelSelected < levelCount() ? levelSelected + 1 : levelCount();
    FillList();
}

void LevelSelectionManager::OnSwipeLeft() {
    levelSelected = std::max(levelSelected - 1, 0);
    FillList();
}

void LevelSelectionManager::DifficultySelection(int i) {
    if (i < 0 || i > 2) {
        eng::log::warning("DifficultySelection(" + std::to_string(i) + ") is no difficulty.");
        return;
    }
    // Only a request: FillList lowers it again if the level shown has not earned it.
    difficultySelected = i;
    FillList();
}

void LevelSelectionManager::TellNextLevelLock() {
    // Asks about the position after the one shown, the same one whose lock FillList draws.
    LockNotice::tell(world(), levelLockWords(world(), campaign, chapter().at(levelSelected + 1)));
}

void LevelSelectionManager::TellDifficultyLock(int i) {
    // Normal has no lock, so 0 and values out of range say nothing.
    if (i == 1 || i == 2)
        LockNotice::tell(world(), phrase(world(), i == 1 ? "lock.hard" : "lock.insane"));
}

void LevelSelectionManager::LevelArrayResize(int size, std::vector<int>& levelIndex) {
    // A negative size would become a huge unsigned one in the cast, so it counts as 0.
    levelIndex.resize(static_cast<std::size_t>(std::max(size, 0)));
}

void LevelSelectionManager::StartLoadLevels() {
    if (run::launchPending(world()))
        return; // the menu is already on its way out
    const eng::SceneManager& scenes = eng::scenes(world());
    // Both scenes are needed: the level itself and the Loader that leads to it. The test precedes
    // the claim, so a refused launch leaves the next attempt free.
    if (!shownLevelExists() || scenes.scene(kLoaderScene) == nullptr) {
        eng::log::warning("Cannot launch " + shownLevel() + ": no such scene to load.");
        return;
    }
    run::claimLaunch(world(), this);
    // The level's tracks come and decode while the launch sound plays out; the Loader then
    // takes over a load well on its way.
    eng::scenes(world()).prepare(LoadingData::m_LoadData(world()));
    fadeOut(menuPanel);
    fadeOut(chapterPanel);
    startRoutine(LoadLevels());
}

eng::Routine LevelSelectionManager::LoadLevels() {
    if (AudioButtonClick* click = audioButtonClick.get())
        click->ButtonPressedAudio(3);
    // The wait also gives the load prepared in StartLoadLevels time to advance before the scene
    // changes.
    co_await eng::waitSeconds(kLaunchDelay);
    eng::scenes(world()).load(kLoaderScene);
}

void LevelDropDown::start() {
    // The manager has to be found before PopulateList, which reads the chapters and titles from
    // it.
    if (eng::GameObject* manager = world().find("_LevelSelectionManager"))
        levelSelectionManager = manager->getComponent<LevelSelectionManager>();
    PopulateList();
    eng::Dropdown* dropdown = m_Dropdown.get();
    if (dropdown == nullptr)
        return;
    const int stored = keys::readInt(world().store(), keys::chapterSelected);
    // A stored chapter beyond the list becomes the last entry: with 3 options, 5 gives 2. The
    // value is set without a notification, so the manager is told explicitly below.
    dropdown->setValueWithoutNotify(
        dropdown->options.empty() ? 0 : std::clamp(stored, 0, dropdown->optionCount() - 1));
    if (LevelSelectionManager* m = levelSelectionManager.get())
        m->ChapterSelection(dropdown->value());
}

void LevelDropDown::PopulateList() {
    const eng::PreferenceStore& store = world().store();
    // A stored value the text table has no language for gives no entries.
    const int language = keys::readInt(store, keys::language);
    if (language < 0 || language >= static_cast<int>(textTable(world()).languages.size()))
        return;
    LevelSelectionManager* m = levelSelectionManager.get();
    if (m == nullptr)
        return;
    // A chapter is listed once its listing key is 1; its place in the list is its index.
    const std::vector<run::Chapter>& chapters = m->campaign.chapters;
    // Titles are resolved to plain strings in the language stored now; a later change of language
    // does not alter these entries.
    for (std::size_t c = 0; c < chapters.size(); ++c)
        if (chapters[c].listedBy.empty() ||
            keys::readInt(store, keys::levelUnlocked(chapters[c].listedBy)) == 1)
            chaptersList.push_back(m->chapterTitle(static_cast<int>(c)).in(language));
    // Appends to the options. An option's place is passed on as the chapter index, so the
    // drop-down has to start out empty.
    if (eng::Dropdown* dropdown = m_Dropdown.get())
        dropdown->options.insert(dropdown->options.end(), chaptersList.begin(), chaptersList.end());
}

void LevelDropDown::DropdownIndexChanges(int index) {
    if (LevelSelectionManager* m = levelSelectionManager.get())
        m->ChapterSelection(index);
}

// Builds the words for a locked level L. If the campaign names no opener for its unlock key, the
// text holds just L's own position; otherwise it names the opener as well.
Phrase levelLockWords(eng::World& world, const run::Campaign& campaign, std::string_view L) {
    const std::string opener = campaign.openerOf(keys::levelUnlocked(L));
    if (opener.empty())
        return phrase(world, "lock.levelShut").with(keys::levelPosition(L));
    // The order of the two values matters: the opener's position is filled in first, then that of
    // the locked level.
    return phrase(world, "lock.level")
        .with(keys::levelPosition(opener))
        .with(keys::levelPosition(L));
}
