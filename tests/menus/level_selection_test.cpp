// The chapter-by-chapter level selection, built as the main menu builds it.
#include <gtest/gtest.h>

#include "content/levels/level_table.hpp"
#include "content/menu/level_selection_section.hpp"
#include "menu_section_fixture.hpp"
#include "menus/level_selection_manager.hpp"
#include "platform/core/log.hpp"
#include "run/store_keys.hpp"

namespace {

using keys::Difficulty;

class LevelSelection : public MenuSectionFixture {
protected:
    LevelSelection() {
        registerScenes("PlayPanel", content::menu::buildLevelSelection,
                       {"Level01", "Level02", "Level08", "Level11", "Level15", "Level21"});
    }
    LevelSelectionManager& manager() { return on<LevelSelectionManager>("_LevelSelectionManager"); }
    bool interactable(const char* button) { return on<eng::Button>(button).interactable; }
    void unlock(const char* level) { store().setInt(level, 1); }
    // A record that earns all three stars of `d` on `level`, quotas 10, 20 and 30.
    void threeStars(const std::string& level, Difficulty d) {
        for (int k = 1; k <= 3; ++k)
            store().setInt(keys::levelStarQuota(level, d, k), 10 * k);
        store().setInt(keys::levelBestKills(level, d), 30);
    }
    int stored(std::string_view key) { return store().getInt(key, -1); }
};

TEST_F(LevelSelection, EmptyStoreShowsTheFirstLevelOnNormal) {
    openMenu();
    EXPECT_EQ(stored("Level01"), 1);
    EXPECT_EQ(textOf("ChapterName"), "Chapitre 1"); // no language key: French
    EXPECT_EQ(textOf("LevelHeader"), "Niveau 1-1");
    EXPECT_EQ(textOf("DifficultyText"), "Normal");
    EXPECT_EQ(textOf("CompletionText"), "Progrès : 0 %");
    for (const char* star : {"Star1", "Star2", "Star3"})
        EXPECT_FALSE(shown(star)) << star;
    EXPECT_TRUE(interactable("DifficultyNormal"));
    EXPECT_FALSE(interactable("DifficultyHard"));
    EXPECT_FALSE(interactable("DifficultyInsane"));
    EXPECT_FALSE(shown("SwipeLeft"));
    EXPECT_FALSE(shown("SwipeRight"));
    EXPECT_FALSE(shown("ComingSoon"));
    EXPECT_TRUE(interactable("LaunchButton"));
    for (auto key : {keys::chapterSelected, keys::levelSelected, keys::difficultySelected})
        EXPECT_EQ(keys::readInt(store(), key), 0) << key;
    // The level a launch would load is set while the menu is being filled, before anything is
    // pressed.
    EXPECT_EQ(LoadingData::m_LoadData(world), "Level01");

    unlock("Level02");
    // The menu is not reopened here: FillList alone reads the store again and brings up the arrow
    // for the new level.
    manager().FillList();
    EXPECT_TRUE(shown("SwipeRight"));
}

TEST_F(LevelSelection, EnglishTextsAndEarnedStars) {
    store().setInt(keys::language, 1);
    threeStars("Level01", Difficulty::Normal);
    store().setInt(keys::levelBestKills("Level01", Difficulty::Normal), 20); // two of three
    // The percentage shown is this stored figure; 20 kills of the 30 quota would give 67, so it is
    // not worked out from the kills.
    store().setInt(keys::levelBestPercent("Level01", Difficulty::Normal), 87);
    openMenu();
    EXPECT_EQ(textOf("LevelHeader"), "Level 1-1");
    EXPECT_EQ(textOf("ChapterName"), "Chapter 1");
    EXPECT_EQ(textOf("CompletionText"), "Progress : 87 %");
    EXPECT_TRUE(shown("Star1"));
    EXPECT_TRUE(shown("Star2"));
    EXPECT_FALSE(shown("Star3"));
    EXPECT_FALSE(interactable("DifficultyHard")); // 20 is short of the three-star 30
}

TEST_F(LevelSelection, UnearnedDifficultyIsLowered) {
    // stored and clicked are what is asked for, shown is what must come out. For the third row,
    // Normal's stars earn Hard but not Insane, so a click on 2 comes out as 1.
    struct Case {
        const char* name;
        bool normalThreeStars;
        bool hardThreeStars;
        int stored;  // "DifficultySelected" before the menu opens
        int clicked; // then a click on this difficulty button (-1: none)
        int shown;
        const char* english;
    };
    const Case cases[] = {
        {"insane stored, hard earned", true, false, 2, -1, 1, "Hard"},
        {"insane stored, nothing earned", false, false, 2, -1, 0, "Normal"},
        {"insane clicked, hard earned", true, false, 0, 2, 1, "Hard"},
        {"insane stored and earned", true, true, 2, -1, 2, "Insane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().deleteAll();
        store().setInt(keys::language, 1);
        if (c.normalThreeStars)
            threeStars("Level01", Difficulty::Normal);
        if (c.hardThreeStars)
            threeStars("Level01", Difficulty::Hard);
        store().setInt(keys::difficultySelected, c.stored);
        openMenu();
        // The method is called directly because the Insane button is not interactable in the row
        // that clicks it; the lowering must therefore hold inside the method.
        if (c.clicked >= 0)
            manager().DifficultySelection(c.clicked);
        EXPECT_EQ(stored(keys::difficultySelected), c.shown);
        EXPECT_EQ(textOf("DifficultyText"), c.english);
        // The English name serves twice: as the text shown and as the end of the button's object
        // name, such as DifficultyHard.
        const eng::ColorBlock& chosen =
            on<eng::Button>(std::string("Difficulty") + c.english).colors;
        EXPECT_EQ(chosen.normalColor, chosen.selectedColor); // marked as the one chosen
        // Two truth values are compared: Normal must look chosen exactly when shown is 0. With
        // shown at 1 the left side must be false, with shown at 0 true.
        EXPECT_NE(on<eng::Button>("DifficultyNormal").colors.normalColor == chosen.selectedColor,
                  c.shown != 0);
        EXPECT_EQ(interactable("DifficultyHard"), c.normalThreeStars);
        EXPECT_EQ(interactable("DifficultyInsane"), c.hardThreeStars);
    }
}

TEST_F(LevelSelection, ArrowsStepThroughUnlockedLevelsOnly) {
    unlock("Level02");
    openMenu();
    manager().OnSwipeLeft(); // at the first level: stays
    EXPECT_EQ(keys::readInt(store(), keys::levelSelected), 0);
    manager().OnSwipeRight();
    EXPECT_EQ(textOf("LevelHeader"), "Niveau 1-2");
    EXPECT_EQ(LoadingData::m_LoadData(world), "Level02");
    EXPECT_TRUE(shown("SwipeLeft"));
    EXPECT_FALSE(shown("SwipeRight")); // Level03 is locked
}

TEST_F(LevelSelection, ChapterSwitchKeepsAnUnlockedLevel) {
    // index is the zero-based place expected after the switch to the second chapter, and header is
    // its text: 4 reads as 2-5.
    struct Case {
        const char* name;
        const char* unlocked; // beside Level01 ... Level07
        int index;
        const char* header;
    };
    // "Level17" lists the third chapter; the second has no seventh place, whatever it says.
    for (const Case c : {Case{"finale locked", "Level11", 0, "Niveau 2-1"},
                         Case{"finale unlocked", "Level16", 4, "Niveau 2-5"},
                         Case{"a key past the finale", "Level17", 0, "Niveau 2-1"}}) {
        SCOPED_TRACE(c.name);
        store().deleteAll();
        for (int n = 1; n <= 7; ++n)
            unlock(keys::levelName(0, n).c_str());
        unlock(c.unlocked);
        store().setInt(keys::levelSelected, 6);
        openMenu();
        ASSERT_EQ(textOf("LevelHeader"), "Niveau 1-7");
        // The old place, 6, lies beyond the second chapter's finale at 4, so it cannot be carried
        // over: the finale is taken if it is unlocked, otherwise the first level.
        manager().ChapterSelection(1);
        EXPECT_EQ(textOf("ChapterName"), "Chapitre 2");
        EXPECT_EQ(textOf("LevelHeader"), c.header);
        EXPECT_EQ(stored(keys::levelSelected), c.index);
        EXPECT_EQ(stored(keys::chapterSelected), 1);
        manager().ChapterSelection(3); // no such chapter: nothing changes
        EXPECT_EQ(stored(keys::chapterSelected), 1);
    }
}

// Every key the campaign's wins write, the last finale's among them: the arrows go from the
// last chapter's finale back to its first level.
TEST_F(LevelSelection, AfterTheLastFinaleTheLastChaptersFirstLevelIsReached) {
    const run::Campaign& campaign = content::levels::gameLevels().campaign;
    // The keys are worked out from the campaign table rather than listed here, so the test follows
    // the data.
    for (const std::string& key : run::reachFromNewStore(campaign).unlocked)
        unlock(key.c_str());
    ASSERT_EQ(stored("Level26"), 1);
    store().setInt(keys::chapterSelected, 2);
    store().setInt(keys::levelSelected, 5);
    openMenu();
    EXPECT_EQ(textOf("LevelHeader"), "Niveau 3-6");
    // Places count from zero, so one swipe and then four more go from 5 to 0, from 3-6 down to
    // 3-1.
    manager().OnSwipeLeft();
    for (int i = 0; i < 4; ++i)
        manager().OnSwipeLeft();
    EXPECT_EQ(textOf("LevelHeader"), "Niveau 3-1");
    EXPECT_EQ(LoadingData::m_LoadData(world), "Level21");
    EXPECT_TRUE(interactable("LaunchButton"));
    EXPECT_FALSE(shown("SwipeLeft"));
}

TEST_F(LevelSelection, ChapterListShowsReachedChapters) {
    store().setInt(keys::language, 1);
    // This key alone puts the second chapter in the list; nothing from the third is unlocked, so
    // that chapter is left out.
    unlock("Level08");
    openMenu();
    EXPECT_EQ(on<eng::Dropdown>("ChapterDropdown").options,
              (std::vector<std::string>{"Chapter 1", "Chapter 2"}));
    on<eng::Dropdown>("ChapterDropdown").setValue(1); // as a pick in the open list does
    EXPECT_EQ(stored(keys::chapterSelected), 1);
    EXPECT_EQ(textOf("LevelHeader"), "Level 2-1");
}

TEST_F(LevelSelection, OneClickLaunchesOnceThroughTheLoader) {
    openMenu();
    // Refilling must not pile up click handlers on the launch button: a second handler would turn
    // one click into two launches.
    for (int i = 0; i < 3; ++i)
        manager().FillList();
    on<eng::Button>("LaunchButton").click();
    on<eng::Button>("LaunchButton").click(); // a second tap while the menu fades
    stepFrames(1);
    EXPECT_EQ(launchSounds(), 1);
    // Together with the frame above this stops just short of the delay, and the next 0.1 s goes
    // past it, so Loader must start in that gap.
    stepSeconds(0.7);
    EXPECT_EQ(builds["Loader"], 0); // the sound plays out first
    stepSeconds(0.1);
    EXPECT_EQ(builds["Loader"], 1);
    EXPECT_EQ(LoadingData::m_LoadData(world), "Level01");
    EXPECT_EQ(eng::scenes(world).activeScene(), "Loader");
}

TEST_F(LevelSelection, PositionPastTheChapterIsItsFinale) {
    for (int n = 1; n <= 8; ++n)
        unlock(keys::levelName(0, n).c_str());
    store().setInt(keys::levelSelected, 6);
    openMenu();
    EXPECT_TRUE(shown("SwipeRight")); // at Level 1-7, with "Level08" unlocked
    // From place 6 the first swipe reaches 7 and the second has nowhere further to go, which
    // leaves the header at 1-8.
    manager().OnSwipeRight();
    manager().OnSwipeRight(); // the last position is the chapter's length itself
    EXPECT_EQ(textOf("LevelHeader"), "Niveau 1-8");
    EXPECT_EQ(LoadingData::m_LoadData(world), "Level08");
    EXPECT_FALSE(shown("SwipeRight"));
    EXPECT_TRUE(interactable("LaunchButton"));
}

TEST_F(LevelSelection, LevelWithoutASceneCannotLaunch) {
    for (int n = 1; n <= 3; ++n)
        unlock(keys::levelName(0, n).c_str());
    store().setInt(keys::levelSelected, 2); // Level03: unlocked, but no scene yet
    store().setInt(keys::language, 1);
    openMenu();
    EXPECT_EQ(textOf("LevelHeader"), "Level 1-3");
    EXPECT_EQ(textOf("ComingSoon"), "Coming soon");
    EXPECT_FALSE(interactable("LaunchButton"));
    eng::log::Capture capture;
    // Called past the disabled button, so the refusal has to come from the method itself, with one
    // log line.
    manager().StartLoadLevels();
    // Longer than the wait before a normal launch reaches Loader, which ends within about 0.8 s,
    // so a launch that had started would be counted.
    stepSeconds(1.0);
    EXPECT_EQ(builds["Loader"], 0);
    EXPECT_EQ(launchSounds(), 0);
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(LevelSelection, StoredSelectionOutOfRangeIsAWarningAndTheFirstChoice) {
    store().setInt(keys::chapterSelected, 7);
    store().setInt(keys::levelSelected, -3);
    store().setInt(keys::difficultySelected, 5);
    // Started before the menu opens because the warnings come while it is built, one for each of
    // the three bad values.
    eng::log::Capture capture;
    openMenu();
    EXPECT_EQ(capture.warnings().size(), 3u);
    EXPECT_EQ(textOf("LevelHeader"), "Niveau 1-1");
    EXPECT_EQ(textOf("DifficultyText"), "Normal");
    EXPECT_EQ(LoadingData::m_LoadData(world), "Level01");
}

} // namespace
