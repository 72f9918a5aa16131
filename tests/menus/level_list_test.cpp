// The first chapter's level list, built as the main menu builds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/data/data_files.hpp"
#include "content/levels/level_table.hpp"
#include "content/menu/level_selection_section.hpp"
#include "menu_section_fixture.hpp"
#include "menus/level_manager.hpp"
#include "menus/level_selection_manager.hpp"
#include "platform/core/log.hpp"
#include "run/store_keys.hpp"
#include "support/data_copy.hpp"
#include "support/temp_folder.hpp"

namespace {

class LevelList : public MenuSectionFixture {
protected:
    LevelList() {
        registerScenes("LevelsPanel", content::menu::buildLevelList,
                       {"Level01", "Level02", "Level03"});
    }
    LevelManager& manager() { return on<LevelManager>("_LevelManager"); }
    // Numbers are one-based places in the list, not level numbers: with the list Level01, Level02,
    // Level09, button(3) is Level09. A place past the end throws from at().
    eng::GameObject& button(int number) {
        return *manager().buttons().at(static_cast<std::size_t>(number - 1)).get();
    }
    bool pressable(int number) { return button(number).getComponent<eng::Button>()->interactable; }
    bool starShown(int number) {
        return button(number).getComponent<LevelButton>()->stars.front().get()->activeSelf();
    }
};

TEST_F(LevelList, FreshStoreSeedsTheUnlockKeysOnce) {
    openMenu();
    ASSERT_EQ(manager().buttons().size(), 7u);
    EXPECT_TRUE(pressable(1));
    for (int n = 2; n <= 7; ++n)
        EXPECT_FALSE(pressable(n)) << n;
    // The fallback of -1 tells a key that was never written from a stored 0, so the locked levels
    // below must have been written as 0.
    EXPECT_EQ(store().getInt("Level01", -1), 1);
    for (int n = 2; n <= 7; ++n)
        EXPECT_EQ(store().getInt(keys::levelName(0, n), -1), 0) << n;
    EXPECT_EQ(textOf("ChapterText"), "Chapitre 1");

    // Once "Level01" exists nothing is written again, whatever the buttons show.
    store().setInt("Level02", 1);
    // A 0 keeps the key in the store, so this shows that the seeding goes by the key's presence
    // and not its value.
    store().setInt("Level01", 0);
    openMenu();
    EXPECT_TRUE(pressable(2));
    EXPECT_TRUE(pressable(1)); // the list's own first entry is open
    EXPECT_EQ(store().getInt("Level01", -1), 0);
    EXPECT_EQ(store().entries().size(), 7u);
}

TEST_F(LevelList, FirstStarNeedsAHundredNormalKills) {
    // The list reads its own threshold, not the three-star quota the level writes.
    store().setInt(keys::levelStarQuota("Level01", keys::Difficulty::Normal, 3), 50);
    // Both counts are past the stored quota of 50, so a list that went by it would show the star
    // at 99 as well.
    for (const auto& [kills, star] : {std::pair{99, false}, std::pair{100, true}}) {
        store().setInt(keys::levelBestKills("Level01", keys::Difficulty::Normal), kills);
        openMenu();
        EXPECT_EQ(starShown(1), star) << kills;
    }
}

TEST_F(LevelList, PressLoadsTheLevelDirectly) {
    for (int n = 1; n <= 3; ++n)
        store().setInt(keys::levelName(0, n), 1);
    openMenu();
    // Taken before the press so that its active flag can be read afterwards, when a lookup by name
    // may find nothing, as with LevelListPanel below.
    eng::GameObject* panel = world.find("LevelsPanel");
    button(3).getComponent<eng::Button>()->click();
    manager().LoadLevels("Level02"); // a second request before the switch
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(world.find("LevelListPanel"));
    // Counted before any frame runs, since launchSounds gives -1 once the menu and its click
    // player are gone.
    EXPECT_EQ(launchSounds(), 1);
    stepFrames(2);
    EXPECT_EQ(builds["Level03"], 1);
    EXPECT_EQ(builds["Level02"], 0);
    EXPECT_EQ(eng::scenes(world).activeScene(), "Level03");
}

// The list is the campaign table's first chapter: a level added there is a button, with no
// C++ of its own.
TEST_F(LevelList, ALevelAddedToTheFirstChapterInTheDataIsAButton) {
    ruvu_test::TempFolder folder("ruvu-level-list-");
    const std::filesystem::path data = folder.path() / "data";
    ruvu_test::copyShippedData(data);
    nlohmann::json table = nlohmann::json::parse(ruvu_test::readText(data / "levels.json"));
    // A copy of a shipped entry brings the fields a level needs; the name and number are then
    // changed to make it a separate level.
    nlohmann::json added = table["levels"][0];
    added["name"] = "Level09";
    added["number"] = 9;
    table["levels"].push_back(added);
    table["campaign"]["chapters"][0]["levels"] = {"Level01", "Level02", "Level09"};
    std::ofstream(data / "levels.json") << table.dump();
    content::useDataFolder(data.string());
    content::levels::reloadGameLevels();
    store().setInt("Level09", 1);
    openMenu();
    // The folder is switched and the table reloaded before the checks, because a failed ASSERT_EQ
    // returns from the test at once and would skip anything after it.
    content::useDataFolder("");
    content::levels::reloadGameLevels();

    ASSERT_EQ(manager().buttons().size(), 3u);
    EXPECT_EQ(button(3).getComponent<LevelButton>()->levelNumberLabel.get()->text, "9");
    EXPECT_EQ(store().getInt("Level09", -1), 1);
}

// The level reads "DifficultySelected": the list stores the selected one lowered to what the
// level pressed has earned, never raised.
TEST_F(LevelList, LaunchesAtTheHighestDifficultyEarnedUpToTheSelectedOne) {
    // flown is the difficulty expected in the store after the launch. Normal's three stars earn
    // Hard (1) and Hard's earn Insane (2), so with 2 selected and only Normal's earned, 1 is
    // flown.
    struct Case {
        bool normalThreeStars, hardThreeStars;
        int selected, flown;
    };
    const Case cases[] = {{false, false, 2, 0},
                          {true, false, 2, 1},
                          {true, true, 2, 2},
                          {true, true, 1, 1},
                          {true, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normalThreeStars << c.hardThreeStars << c.selected);
        store().deleteAll();
        store().setInt("Level01", 1);
        store().setInt("Level02", 1);
        store().setInt(keys::difficultySelected, c.selected);
        const std::pair<keys::Difficulty, bool> records[] = {
            {keys::Difficulty::Normal, c.normalThreeStars},
            {keys::Difficulty::Hard, c.hardThreeStars}};
        for (const auto& [d, earned] : records) {
            // With a three-star quota of 30, a record of 30 just earns the stars and 29 is one
            // short.
            store().setInt(keys::levelStarQuota("Level02", d, 3), 30);
            store().setInt(keys::levelBestKills("Level02", d), earned ? 30 : 29);
        }
        openMenu();
        button(2).getComponent<eng::Button>()->click();
        stepFrames(2);
        EXPECT_EQ(eng::scenes(world).activeScene(), "Level02");
        EXPECT_EQ(store().getInt(keys::difficultySelected, -1), c.flown);
    }
}

TEST_F(LevelList, LevelWithoutASceneStaysShut) {
    for (int n = 1; n <= 4; ++n)
        store().setInt(keys::levelName(0, n), 1);
    store().setInt(keys::language, 1);
    openMenu();
    EXPECT_TRUE(pressable(3));
    EXPECT_FALSE(pressable(4)); // unlocked, but Level04 has no scene
    const auto& soon = button(4).getComponent<LevelButton>()->comingSoon;
    ASSERT_TRUE(soon.get()->activeSelf());
    EXPECT_EQ(soon.get()->getComponent<eng::Text>()->text, "Coming soon");
    EXPECT_FALSE(button(3).getComponent<LevelButton>()->comingSoon.get()->activeSelf());

    // Starts after the menu is up, so the one line counted below comes from the refused request
    // alone.
    eng::log::Capture capture;
    manager().LoadLevels("Level04"); // asked for anyway: the menu stays
    EXPECT_TRUE(world.find("LevelListPanel"));
    EXPECT_EQ(launchSounds(), 0);
    EXPECT_EQ(capture.lines().size(), 1u);
}

} // namespace

namespace {

// The level list and the chapter selection on one menu, as the main menu has them, with a
// Level02 whose load takes some 200 frames.
class ListBesideSelection : public MenuSectionFixture {
protected:
    ListBesideSelection() {
        // Section is a plain function pointer, so the lambda below must capture nothing.
        registerScenes("LevelsPanel",
                       [](eng::World& w, eng::GameObject& levels) {
                           content::menu::buildLevelList(w, levels);
                           eng::GameObject& play = w.createObject("PlayPanel");
                           play.addComponent<eng::PanelAlpha>();
                           content::menu::buildLevelSelection(w, play);
                       },
                       {"Level01", "Level03"});
        // Left out of the names above because this scene needs a loading step. The step keeps its
        // own count n and reports n / 200, so it reaches 1.0 on its 200th call.
        eng::scenes(world).add({"Level02",
                                [this](eng::World&) { ++builds["Level02"]; },
                                {[n = 0](eng::World&) mutable { return ++n / 200.0f; }}});
    }
};

TEST_F(ListBesideSelection, NoOtherLaunchStartsWhileTheListsLoadIsPending) {
    for (int n = 1; n <= 3; ++n)
        store().setInt(keys::levelName(0, n), 1);
    openMenu();
    LevelManager& list = on<LevelManager>("_LevelManager");
    list.buttons().at(1).get()->getComponent<eng::Button>()->click();
    stepFrames(5);
    // The Play section's arrow and launch, tapped while Level02 loads.
    LevelSelectionManager& selection = on<LevelSelectionManager>("_LevelSelectionManager");
    selection.OnSwipeRight();
    on<eng::Button>("LaunchButton").click();
    list.LoadLevels("Level03");
    // Long enough for Level02 to finish loading, so a request merely put off until then would show
    // up in the counts too.
    stepSeconds(5.0);
    EXPECT_EQ(eng::scenes(world).activeScene(), "Level02");
    EXPECT_EQ(builds["Level02"], 1);
    // The selection launches through Loader and the list loads its level directly, so the two ways
    // in need a count each.
    EXPECT_EQ(builds["Loader"], 0);
    EXPECT_EQ(builds["Level03"], 0);
}

} // namespace
