/*
 * Checks how the stored language number reaches the texts on the screen. The first fixture builds
 * a small scene by hand, in which each TranslateText writes the string for the stored language
 * into the Text beside it, and Translation stores a new choice and has the scene rebuilt. The
 * later tests load the game's own menu and level and follow the same path through real button
 * clicks. A language set in the store shows only after a scene is opened or a text is reloaded, so
 * the order of those steps matters throughout.
 */
#include <gtest/gtest.h>

#include "interface/translate_text.hpp"
#include "interface/translation.hpp"
#include "platform/core/world.hpp"
#include "platform/data/json_reader.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"
#include "run/texts.hpp"

namespace {

// One scene with a translated title, a widget left without strings, and the language buttons.
class Localisation : public ::testing::Test {
protected:
    // The scene is given as a function that builds it, so each load makes new objects with the
    // strings written here, whatever a test changed on the old ones.
    Localisation() {
        eng::scenes(world).add({"Menu",
                                [](eng::World& w) {
                                    eng::GameObject& title = w.createObject("Title");
                                    title.addComponent<eng::Text>().text = "scene text";
                                    auto& t = title.addComponent<TranslateText>();
                                    t.englishSelect = "VICTORY";
                                    t.frenchSelect = "VICTOIRE";
                                    eng::GameObject& bare = w.createObject("Bare");
                                    bare.addComponent<eng::Text>().text = "scene text";
                                    bare.addComponent<TranslateText>();
                                    w.createObject("Languages").addComponent<Translation>();
                                },
                                {}});
    }
    // The frame after the load lets the components start, so a test stores its language before
    // calling this.
    void open() {
        eng::scenes(world).loadNow(world, 0);
        world.step(1.0 / 60);
    }
    // The widget is looked up by name on each call, because a reload replaces the objects and a
    // kept pointer would be stale.
    std::string shown(const char* name) {
        return world.find(name)->getComponent<eng::Text>()->text;
    }

    eng::World world;
};

TEST_F(Localisation, StoredLanguagePicksTheString) {
    // Each row holds the stored value, the title's text and the bare widget's text. For 0 and 1
    // the bare widget goes blank, as its empty strings are written like any others; for 2 nothing
    // is written and both keep "scene text".
    const std::tuple<std::optional<int>, std::string, std::string> cases[] = {
        {std::nullopt, "VICTOIRE", ""}, // a fresh installation is French
        {0, "VICTOIRE", ""},
        {1, "VICTORY", ""},
        {2, "scene text", "scene text"}, // unknown values leave the scene's texts
    };
    for (const auto& [stored, title, bare] : cases) {
        // The store outlives each load, so it is emptied first; otherwise a row with no stored
        // value would inherit the one before.
        world.store().deleteAll();
        if (stored)
            world.store().setInt(keys::language, *stored);
        open();
        EXPECT_EQ(shown("Title"), title) << stored.value_or(-1);
        EXPECT_EQ(shown("Bare"), bare) << stored.value_or(-1);
    }
}

TEST_F(Localisation, SwitchingStoresTheChoiceAndRebuildsTheScene) {
    open();
    // A Ref turns false once its object is destroyed, which proves below that the scene was built
    // anew and not merely relabelled.
    eng::Ref<eng::GameObject> before = world.find("Title");
    world.find("Languages")->getComponent<Translation>()->LanguageToEnglish();
    EXPECT_EQ(world.store().getInt(keys::language), 1);
    world.step(1.0 / 60); // the reload happens at the end of the frame
    // The second frame belongs to the rebuilt scene and lets its texts start.
    world.step(1.0 / 60);
    EXPECT_FALSE(before);
    EXPECT_EQ(shown("Title"), "VICTORY");

    world.find("Languages")->getComponent<Translation>()->LanguageToFrench();
    world.step(1.0 / 60);
    world.step(1.0 / 60);
    EXPECT_EQ(shown("Title"), "VICTOIRE");
}

TEST_F(Localisation, RunTimeTextsShowAfterTheirReload) {
    world.store().setInt(keys::language, 1);
    open();
    auto* t = world.find("Title")->getComponent<TranslateText>();
    // Assigning the two strings only keeps them for later; the widget changes when ReloadLanguage
    // picks one of them.
    t->englishSelect = "MISSION FAILED";
    t->frenchSelect = "MISSION ÉCHOUÉE";
    EXPECT_EQ(shown("Title"), "VICTORY") << "not reloaded yet";
    t->ReloadLanguage();
    EXPECT_EQ(shown("Title"), "MISSION FAILED");
    world.store().setInt(keys::language, 0);
    // Unlike the plain assignments above, set() shows the new text at once, in the language stored
    // by then.
    t->set("VICTORY", "VICTOIRE");
    EXPECT_EQ(shown("Title"), "VICTOIRE");
}

TEST_F(Localisation, AThirdLanguageOfTheTextTableShowsForItsStoredValue) {
    eng::data::Problems problems;
    // The order of the languages gives the stored values: "fr" is 0, "en" is 1 and "de" is 2.
    readTextTable(R"({"languages": [{"code": "fr"}, {"code": "en"}, {"code": "de"}],
                      "texts": {"won": {"fr": "VICTOIRE", "en": "VICTORY", "de": "SIEG"}}})",
                  "texts.json", textTable(world), problems);
    ASSERT_TRUE(problems.empty());
    world.store().setInt(keys::language, 2);
    open();
    auto* t = world.find("Title")->getComponent<TranslateText>();
    // This phrase has entries for 0 and 1 only, so the stored 2 finds nothing and the scene's text
    // stays.
    t->set(Phrase{{"VICTOIRE", "VICTORY"}});
    EXPECT_EQ(shown("Title"), "scene text") << "a text in two languages only";
    t->set(phrase(world, "won"));
    EXPECT_EQ(shown("Title"), "SIEG");
    world.store().setInt(keys::language, 3);
    t->ReloadLanguage();
    EXPECT_EQ(shown("Title"), "SIEG") << "a value past the table's languages leaves the text";
}

} // namespace

#include "flow_fixture.hpp"

namespace {

using GameTexts = FlowFixture;

TEST_F(GameTexts, FrenchOnAnEmptyStoreEnglishAfterTheSwitch) {
    load("MainMenu");
    frames(1);
    // The path is resolved on each call, so the same lambda works on the menu built after the
    // switch.
    auto label = [&](const char* path) {
        return world.find(path)->getComponent<eng::Text>()->text;
    };
    auto openOptions = [&] {
        world.find("Canvas/SectionBar/OptionsSection")->getComponent<eng::Button>()->click();
        frames(1);
    };
    EXPECT_EQ(label("Canvas/PlayPanel/LevelPanel/LaunchButton/Text"), "LANCER");
    EXPECT_EQ(label("Canvas/SectionBar/RewardsSection/Text"), "Récompenses");
    openOptions();
    EXPECT_EQ(label("Canvas/OptionsPanel/MusicLabel"), "Musique");

    world.find("Canvas/OptionsPanel/EnglishButton")->getComponent<eng::Button>()->click();
    // The click asks for a reload, which takes one frame to happen and one more for the new menu
    // to start.
    frames(2);
    EXPECT_EQ(label("Canvas/PlayPanel/LevelPanel/LaunchButton/Text"), "LAUNCH")
        << "the menu opens again";
    EXPECT_EQ(label("Canvas/SectionBar/RewardsSection/Text"), "Rewards");
    openOptions();
    EXPECT_EQ(label("Canvas/OptionsPanel/MusicLabel"), "Music");

    // The level knows nothing of the click; the English choice reaches it through the store.
    load("Level01");
    frames(1);
    EXPECT_EQ(label("Canvas/ReadyPanel/ReadyTitle"), "Ready?");
}

TEST_F(GameTexts, ReadyPanelSpeaksFrenchOnAFreshInstall) {
    load("Level01");
    frames(1);
    EXPECT_EQ(world.find("Canvas/ReadyPanel/ReadyTitle")->getComponent<eng::Text>()->text,
              "Prêt ?");
}

TEST_F(GameTexts, TheLaunchButtonFliesTheFirstLevelThroughTheLoadingScreen) {
    load("MainMenu");
    frames(1);
    world.find("Canvas/PlayPanel/LevelPanel/LaunchButton")->getComponent<eng::Button>()->click();
    // Both waits have a limit, so a launch that never leaves its scene ends in a failed check and
    // not in an endless loop: 120 frames to leave the menu, 1200 to get through the loading
    // screen.
    for (int i = 0; i < 120 && eng::scenes(world).activeScene() == "MainMenu"; ++i)
        frames(1);
    EXPECT_EQ(eng::scenes(world).activeScene(), "Loader");
    for (int i = 0; i < 1200 && eng::scenes(world).activeScene() == "Loader"; ++i)
        frames(1);
    EXPECT_EQ(eng::scenes(world).activeScene(), "Level01");
}

} // namespace
