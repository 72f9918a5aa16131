// The main menu as a player meets it: six sections, one shown at a time, every control big
// enough for a finger and on the screen, every text in both languages, the credits' links, the
// dim behind a notification and the one picture of the stone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scene_handles.hpp"
#include "flow_fixture.hpp"
#include "interface/menu_navigation.hpp"
#include "interface/translate_text.hpp"
#include "menus/level_manager.hpp"
#include "platform/core/application.hpp"
#include "platform/ui/widgets.hpp"

namespace {

// 44 CSS px on a 320 x 568 phone, where the 1080 x 1920 reference screen is 0.296 CSS px a pixel.
constexpr float kFinger = 44.0f * 1080.0f / 320.0f;

// The position in this list is the link between a panel and its button: the section tests use one
// index for kPanels, kButtons, m_UICanvas and m_UIButton alike. A new section has to go in at the
// same place in all four.
const char* const kPanels[] = {"PlayPanel",    "LevelsPanel",  "HangarPanel",
                               "JukeboxPanel", "OptionsPanel", "RewardsPanel"};
const char* const kButtons[] = {"PlaySection",    "LevelsSection",  "HangarSection",
                                "JukeboxSection", "OptionsSection", "RewardsSection"};

class MainMenu : public FlowFixture {
protected:
    // The menu is already loaded and one frame old when a test body starts. A test that writes to
    // the store therefore has to load the scene again before the menu can show the new values.
    MainMenu() {
        load("MainMenu");
        frames(1);
    }
    // Presses the button at a full path from the scene's root, then runs one frame so the caller
    // looks at the result and not at the state before it. The object must carry a Button, since
    // only the object itself is checked. A failed ASSERT here leaves this helper alone; the
    // calling test carries on.
    void click(const std::string& path) {
        eng::GameObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<eng::Button>()->click();
        frames(1);
    }
    // Walks each root's tree with an explicit stack instead of recursion. Nothing filters on
    // active state, so the objects of closed panels are listed too, which lets the checks below
    // cover sections that are not open.
    std::vector<eng::GameObject*> everything() {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* root : world.rootObjects()) {
            std::vector<eng::Transform*> open{&root->transform()};
            while (!open.empty()) {
                eng::Transform* t = open.back();
                open.pop_back();
                // A parent is listed before its children, but the stack hands back the last child
                // first: a parent with children A and B gives parent, B and its subtree, then A.
                // Callers should not lean on sibling order.
                out.push_back(&t->gameObject());
                for (std::size_t i = 0; i < t->childCount(); ++i)
                    open.push_back(&t->child(i));
            }
        }
        return out;
    }
};

TEST_F(MainMenu, EachSectionButtonShowsItsPanelAlone) {
    auto& routine = on<OnClickRoutine>("Canvas/MenuNavigation");
    // Fatal on a wrong size, because the loops below index m_UICanvas up to the last panel.
    ASSERT_EQ(routine.m_UICanvas.size(), std::size(kPanels));
    for (std::size_t i = 0; i < std::size(kPanels); ++i)
        EXPECT_EQ(routine.m_UICanvas[i]->name(), kPanels[i]);
    EXPECT_TRUE(on<ButtonSelected>(std::string("Canvas/SectionBar/") + kButtons[0]).isSelected())
        << "the Play section is open, and marked, from the start";

    // Section 0 is open at the start, so the first click has to go elsewhere for a change to show;
    // ending on 0 proves the way back. No step goes to a neighbouring section, and after each
    // click all six panels and marks are compared, which catches a panel left open as well as one
    // that failed to open.
    for (std::size_t i : {4u, 1u, 3u, 5u, 2u, 0u}) {
        click(std::string("Canvas/SectionBar/") + kButtons[i]);
        for (std::size_t j = 0; j < std::size(kPanels); ++j) {
            EXPECT_EQ(routine.m_UICanvas[j]->activeSelf(), i == j) << kButtons[i] << " " << j;
            EXPECT_EQ(routine.m_UIButton[j]->getComponent<ButtonSelected>()->isSelected(), i == j);
        }
    }
}

TEST_F(MainMenu, EveryControlTakesAFingerAndStaysOnTheScreen) {
    const eng::ScreenRect screen{0, 0, eng::kUiReferenceWidth, eng::kUiReferenceHeight};
    int controls = 0;
    for (eng::GameObject* o : everything()) {
        // True for what lies inside a scroll list, but not for the object carrying the list.
        // Scrolled rows may rest outside the screen until they are moved into view, so they are
        // held to the finger size only, while the list itself has to stay on the screen.
        const bool scrolled = o->getComponentInParent<eng::ScrollList>() != nullptr &&
                              o->getComponent<eng::ScrollList>() == nullptr;
        const auto* group = o->getComponentInParent<eng::PanelAlpha>();
        if (group != nullptr && !group->blocksRaycasts)
            continue; // no touch reaches it (a loading bar)
        // One object may hold several widgets, and each that takes input is measured and counted
        // by itself. Scroll lists are left out because they are an area to drag, not a target to
        // hit.
        for (eng::Widget* w : o->getComponents<eng::Widget>()) {
            if (!w->handlesInput() || dynamic_cast<eng::ScrollList*>(w) != nullptr)
                continue;
            ++controls;
            const eng::ScreenRect r = w->rect;
            // kFinger comes to 44 * 1080 / 320 = 148.5 reference pixels, so a control 148 high
            // fails and one 149 high passes.
            EXPECT_GE(r.height, kFinger) << o->name();
            EXPECT_GE(r.width, kFinger) << o->name();
            if (!scrolled) {
                // The overlap with the screen is as wide as the control only when no part sticks
                // out. A control 200 wide at x = 1000 overlaps the 1080-wide screen by 80, and 80
                // is not 200. The height is checked the same way.
                EXPECT_EQ(eng::ScreenRect::intersection(r, screen).width, r.width) << o->name();
                EXPECT_EQ(eng::ScreenRect::intersection(r, screen).height, r.height) << o->name();
            }
        }
    }
    // Without a floor on the count, a walk that found no controls would pass every check above.
    EXPECT_GT(controls, 30) << "sections, songs, sliders, languages, credits";
}

TEST_F(MainMenu, EveryTextIsWrittenInEnglishAndFrench) {
    int texts = 0;
    for (eng::GameObject* o : everything())
        for (TranslateText* t : o->getComponents<TranslateText>()) {
            if (o->name() == "NotificationText" || o->name().starts_with("Hint"))
                continue; // written when there is something to say
            // Counted after the skip, so the floor at the end speaks only of texts that were
            // really checked.
            ++texts;
            // This asks only that both languages are filled in. Two equal strings pass, as they
            // must for words spelt the same in both.
            EXPECT_FALSE(t->englishSelect.empty()) << o->name();
            EXPECT_FALSE(t->frenchSelect.empty()) << o->name();
        }
    EXPECT_GT(texts, 25);
}

TEST_F(MainMenu, TheCreditsSayWhoMadeTheGameThenLinkToEachLibrarysSite) {
    click("Canvas/SectionBar/OptionsSection");
    // Throughout this test a null from find is how a closed page is told from an open one, so each
    // path is looked up afresh after every click.
    EXPECT_EQ(world.find("Canvas/OptionsPanel/CreditsPanel"), nullptr);
    click("Canvas/OptionsPanel/CreditsButton");
    ASSERT_NE(world.find("Canvas/OptionsPanel/CreditsPanel/GamePage/MadeByText"), nullptr);
    EXPECT_NE(
        on<eng::Text>("Canvas/OptionsPanel/CreditsPanel/GamePage/MusicText").text.find("synth"),
        std::string::npos);
    EXPECT_EQ(world.find("Canvas/OptionsPanel/CreditsPanel/LicencesPage"), nullptr)
        << "the licences are the second page";

    click("Canvas/OptionsPanel/CreditsPanel/GamePage/LicencesButton");
    EXPECT_EQ(world.find("Canvas/OptionsPanel/CreditsPanel/GamePage"), nullptr);
    click("Canvas/OptionsPanel/CreditsPanel/LicencesPage/Libraries/Library0");
    // The whole list is compared, so the tap must have opened exactly one address, and opening the
    // credits and turning the page must have opened none.
    EXPECT_EQ(eng::application(world).openedUrls(),
              std::vector<std::string>{"https://www.libsdl.org/"});
    // The word fades in; 40 frames give it time to reach full alpha before the check.
    frames(40);
    EXPECT_GE(on<eng::Text>("Canvas/OptionsPanel/CreditsPanel/LicencesPage/LinkOpened").color.a,
              1.0f)
        << "a word that the browser has it";

    // Closing from the second page has to take the whole panel away, not just turn back to the
    // first page. The first page has a close button of its own, tried at the end.
    click("Canvas/OptionsPanel/CreditsPanel/LicencesPage/CloseLicences");
    EXPECT_EQ(world.find("Canvas/OptionsPanel/CreditsPanel"), nullptr);
    click("Canvas/OptionsPanel/CreditsButton");
    EXPECT_NE(world.find("Canvas/OptionsPanel/CreditsPanel/GamePage"), nullptr)
        << "opened again on its first page";
    click("Canvas/OptionsPanel/CreditsPanel/GamePage/CloseCredits");
    EXPECT_EQ(world.find("Canvas/OptionsPanel/CreditsPanel"), nullptr);
}

TEST_F(MainMenu, ANotificationDimsTheWholeScreenBehindItsBox) {
    int notices = 0;
    for (eng::GameObject* o : everything()) {
        if (o->name() != "NotificationPanel")
            continue;
        ++notices;
        const eng::Transform& panel = o->transform();
        // At least the dim and something to draw over it. The check is fatal because child 0 is
        // read next.
        ASSERT_GE(panel.childCount(), 2u);
        const eng::GameObject& dim = panel.child(0).gameObject();
        ASSERT_EQ(dim.name(), "Dim") << "first, so the box is drawn over it";
        const auto& image = *dim.getComponent<eng::Image>();
        EXPECT_GE(image.color.a, 0.5f);
        EXPECT_TRUE(image.raycastTarget) << "the finger stays off what is behind";
        // Past every edge of the reference screen, so a tall or wide phone's bars dim too.
        EXPECT_LT(image.rect.x, -1000.0f);
        // y grows upward, so rect.y is the lower edge and top() the upper one. With the lines
        // around it this asks for more than 1000 reference pixels of margin on all four sides.
        EXPECT_LT(image.rect.y, -1000.0f);
        EXPECT_GT(image.rect.right(), eng::kUiReferenceWidth + 1000.0f);
        EXPECT_GT(image.rect.top(), eng::kUiReferenceHeight + 1000.0f);
    }
    // The loop picks panels by name, so a renamed panel would leave it nothing to check; this
    // count catches that.
    EXPECT_GE(notices, 1);
}

TEST_F(MainMenu, TheStoneIsOnePictureInTheMenusAndInPlay) {
    std::vector<const eng::Image*> stones;
    for (eng::GameObject* o : everything())
        if (o->name() == "RuvuruzavIcon" || o->name() == "PriceStone")
            stones.push_back(o->getComponent<eng::Image>());
    // Fatal, since front() on an empty list is undefined.
    ASSERT_GE(stones.size(), 2u) << "the balance and the hangar's prices";
    // Sprite and colour are copied because loading Level01 below takes the menu's images with it;
    // after that load the pointers in stones must not be used.
    const std::string sprite = stones.front()->sprite;
    const eng::Color color = stones.front()->color;
    EXPECT_FALSE(sprite.empty());
    for (const eng::Image* stone : stones) {
        EXPECT_EQ(stone->sprite, sprite) << stone->gameObject().name();
        EXPECT_EQ(stone->color, color) << stone->gameObject().name();
    }
    load("Level01");
    frames(1);
    // The stone on the display can be looked up only once the run has started, and this button
    // starts it.
    click("Canvas/ReadyPanel/ReadyButton");
    const auto& hud = on<eng::Image>("Canvas/HUD/RuvuruzavIcon");
    EXPECT_EQ(hud.sprite, sprite);
    EXPECT_EQ(hud.color, color);
}

// A locked level, difficulty or song shows a padlock, and a tap on it says what opens it.
TEST_F(MainMenu, EveryLockSaysWhatOpensIt) {
    // With Language at 1 the label shows the English string, which the loop compares with
    // c.english. It is set before the load so the menu comes up with it.
    store().setInt("Language", 1);
    load("MainMenu");
    frames(1);
    // Taken after the second load, because the handles of the first menu went with it. It stays
    // good through the loop, which never loads a scene, and is not used after the load that
    // follows.
    const auto& handles = on<content::MenuHandles>("Canvas");
    // OK fades the notice out; at alpha 0 it takes no touch.
    auto noticeUp = [&] {
        return content::shown(handles.notificationPanel) &&
               handles.notificationPanel->getComponent<eng::PanelAlpha>()->alpha > 0.0f;
    };
    // Opens the section first, then finds the button to tap. The Levels case has no fixed path and
    // passes an empty one; its lock is reached through the level manager's second button. A wrong
    // path gives null, which the caller asserts on.
    auto lockOf = [&](const std::string& section, const std::string& path) -> eng::Button* {
        click("Canvas/SectionBar/" + section);
        if (section == "LevelsSection") // the second row: Level02, locked on a fresh store
            return on<LevelManager>("_LevelManager")
                .buttons()[1]
                ->getComponent<LevelButton>()
                ->lock.get();
        eng::GameObject* o = world.find(path);
        return o != nullptr ? o->getComponent<eng::Button>() : nullptr;
    };
    struct Case {
        const char* section;
        const char* path;
        const char* english;
        const char* french;
    };
    for (const Case& c : {
             Case{"PlaySection", "Canvas/PlayPanel/LevelPanel/NextLevelLock",
                  "Win Level 1-1 on Normal to open Level 1-2.",
                  "Gagnez le niveau 1-1 en Normal pour ouvrir le niveau 1-2."},
             Case{"PlaySection", "Canvas/PlayPanel/LevelPanel/DifficultyHardLock",
                  "Three stars on Normal open Hard.", "Trois étoiles en Normal ouvrent Difficile."},
             Case{"PlaySection", "Canvas/PlayPanel/LevelPanel/DifficultyInsaneLock",
                  "Three stars on Hard open Insane.",
                  "Trois étoiles en Difficile ouvrent Impossible."},
             Case{"LevelsSection", "", "Win Level 1-1 on Normal to open Level 1-2.",
                  "Gagnez le niveau 1-1 en Normal pour ouvrir le niveau 1-2."},
             Case{"JukeboxSection", "Canvas/JukeboxPanel/Song1",
                  "Unlock Level 2-1 to open this song.",
                  "Débloquez le niveau 2-1 pour ouvrir ce morceau."},
         }) {
        SCOPED_TRACE(c.english);
        eng::Button* lock = lockOf(c.section, c.path);
        ASSERT_NE(lock, nullptr);
        ASSERT_TRUE(lock->gameObject().activeInHierarchy()) << "the lock shows";
        // In the other sections the button is the lock itself, and its "Lock" child must show the
        // padlock picture. A song's row is one button whether locked or not, so there the test is
        // whether the child is switched on.
        if (std::string(c.section) != "JukeboxSection") {
            EXPECT_EQ(lock->gameObject()
                          .transform()
                          .find("Lock")
                          ->gameObject()
                          .getComponent<eng::Image>()
                          ->sprite,
                      "Lock");
        } else {
            EXPECT_TRUE(lock->transform().find("Lock")->gameObject().activeSelf());
        }
        // The notice has to be down before the tap, or the one left from the previous case would
        // satisfy the check that follows.
        EXPECT_FALSE(noticeUp());
        lock->click();
        frames(1);
        ASSERT_TRUE(noticeUp()) << "the notice opens";
        const auto& words = *handles.notificationText->getComponent<TranslateText>();
        EXPECT_EQ(words.englishSelect, c.english);
        EXPECT_EQ(words.frenchSelect, c.french);
        EXPECT_EQ(handles.notificationText->getComponent<eng::Text>()->text, c.english);
        handles.notificationOk->click();
        // The fade takes frames, so the notice is given 40 of them; the next case also needs it
        // gone.
        frames(40);
        EXPECT_FALSE(noticeUp()) << "OK closes it";
    }
    // Once opened, the locks go: Level02 unlocked and three stars on Normal.
    store().setInt("Level02", 1);
    // Writes Level01_NormalVC1S = 10, VC2S = 20 and VC3S = 30; the level's own entry below is then
    // set to 30, level with the highest of the three.
    for (int k = 1; k <= 3; ++k)
        store().setInt("Level01_NormalVC" + std::to_string(k) + "S", 10 * k);
    store().setInt("Level01_", 30);
    load("MainMenu");
    frames(1);
    EXPECT_EQ(world.find("Canvas/PlayPanel/LevelPanel/NextLevelLock"), nullptr);
    EXPECT_EQ(world.find("Canvas/PlayPanel/LevelPanel/DifficultyHardLock"), nullptr);
    // Still locked: Insane asks for three stars on Hard, and only Normal's were stored.
    EXPECT_NE(world.find("Canvas/PlayPanel/LevelPanel/DifficultyInsaneLock"), nullptr);
}

} // namespace
