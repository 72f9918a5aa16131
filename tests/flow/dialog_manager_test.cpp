// Level dialogs: a speaker's sentences one at a time with time standing still, and the
// briefing that opens the first level of each chapter.
#include <gtest/gtest.h>

#include <string>

#include "content/levels/level_dialog.hpp"
#include "flow/dialog_manager.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "support/scene_fixture.hpp"

namespace {

// Holds the smallest scene the dialog code needs: a manager object with the panel as its child and
// two texts under the panel. The texts and the panel are assigned by hand, so these tests need no
// level scene.
class DialogScene : public SceneFixture {
protected:
    // The panel is hidden before the one frame runs, so each test begins with a closed dialog.
    // Only the child is switched off; the manager sits on the parent and stays active.
    DialogScene() {
        eng::GameObject& o = makeObject("DialogManager");
        panel = &makeObject("DialogPanel", &o);
        manager = &o.addComponent<DialogManager>();
        manager->nameText = makeObject("Name", panel).addComponent<eng::Text>();
        manager->dialogText = makeObject("Text", panel).addComponent<eng::Text>();
        manager->dialogPanel = *panel;
        panel->setActive(false);
        stepFrames(1);
    }
    std::string shown() { return manager->dialogText->text; }

    // Set by the constructor and used without null checks by the tests.
    eng::GameObject* panel = nullptr;
    DialogManager* manager = nullptr;
};

// StartDialog itself shows the first sentence, so n sentences need n further calls: call 1 shows
// "two", call 2 shows "three", and call 3 finds nothing left and closes.
TEST_F(DialogScene, ThreeSentencesCloseOnTheThirdCallAfterTheStart) {
    manager->StartDialog({"Ilsa", {"one", "two", "three"}});
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(runState(world).timeBool);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_EQ(manager->nameText->text, "Ilsa");
    EXPECT_EQ(shown(), "one");
    const char* const next[] = {"two", "three"};
    for (const char* s : next) {
        manager->DisplayNextSentence();
        EXPECT_EQ(shown(), s);
        EXPECT_TRUE(panel->activeSelf());
    }
    // Closing must undo what opening did: the timeBool flag drops and the time scale goes from 0
    // back to 1, or the game would stay frozen with no panel to dismiss.
    manager->DisplayNextSentence();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(runState(world).timeBool);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(manager->nameText->text, "Ilsa") << "the name stays until the next dialog";
}

// An empty list leaves nothing to show, so StartDialog alone must end with the panel closed and
// time at 1, without waiting for a DisplayNextSentence call.
TEST_F(DialogScene, ADialogWithoutSentencesClosesAtOnceAndTimeRuns) {
    manager->StartDialog({"Ilsa", {}});
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

// The second start comes while "a2" and "a3" are still waiting. If they were kept, the next call
// would show "a2" instead of "b2", and the last call would not close the panel.
TEST_F(DialogScene, ANewDialogReplacesTheSentencesLeft) {
    manager->StartDialog({"A", {"a1", "a2", "a3"}});
    manager->StartDialog({"B", {"b1", "b2"}});
    EXPECT_EQ(manager->nameText->text, "B");
    EXPECT_EQ(shown(), "b1");
    manager->DisplayNextSentence();
    EXPECT_EQ(shown(), "b2");
    manager->DisplayNextSentence();
    EXPECT_FALSE(panel->activeSelf());
}

// The trigger is given only its dialog, never the manager, so it has to find the manager in the
// scene. The frame stepped before the call also shows that starting the trigger does not open the
// panel.
TEST_F(DialogScene, ATriggerStartsItsDialogOnTheSceneManager) {
    auto& trigger = makeObject("Trigger").addComponent<DialogTrigger>();
    trigger.dialog = {"Ilsa", {"hello"}};
    stepFrames(1);
    EXPECT_FALSE(panel->activeSelf()) << "bound to a control, it waits for it";
    trigger.TriggerDialog();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(shown(), "hello");
}

// Each row breaks one rule, and `says` is the text the single reported line must contain. The rows
// with an empty sentences list get no extra line for it, so a missing list is a fault but an empty
// one is not.
TEST(DialogTable, AFaultyDialogIsOneLineAndLeftOut) {
    struct Case {
        const char* dialog;
        const char* says;
    };
    const Case cases[] = {
        {R"({"name": {"en": "A", "fr": "A"}, "sentences": []})", "level"},
        {R"({"level": "Level01", "sentences": []})", "name"},
        {R"({"level": "Level01", "name": {"en": "A"}, "sentences": []})", "\"fr\""},
        {R"({"level": "Level01", "name": {"en": "A", "fr": "A"}})", "sentences"},
        {R"({"level": "Level01", "name": {"en": "A", "fr": "A"}, "sentences": [], "mood": 1})",
         "mood"},
    };
    for (const Case& c : cases) {
        // Collected afresh for each row, so the count of one belongs to that row alone.
        eng::data::Problems problems;
        const auto dialogs = content::level::readDialogs(
            std::string(R"({"dialogs": [)") + c.dialog + "]}", "dialogs.json", problems);
        ASSERT_EQ(problems.lines.size(), 1u) << c.dialog;
        EXPECT_NE(problems.lines[0].find(c.says), std::string::npos) << problems.lines[0];
        // The "mood" row has every required key plus one unknown key. The key must be reported,
        // but whether the dialog is kept is not checked for that row.
        if (std::string(c.says) != "mood") {
            EXPECT_TRUE(dialogs.empty()) << c.dialog;
        }
    }
}

TEST(DialogTable, EachChapterOpensWithABriefingInBothLanguages) {
    eng::data::Problems problems;
    const auto dialogs = content::level::readDialogs(problems);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.lines.front();
    for (const char* level : {"Level01", "Level11", "Level21"}) {
        const content::level::LevelDialog* d = content::level::dialogOf(level);
        // Must be an ASSERT, since the pointer is dereferenced in the next lines.
        ASSERT_NE(d, nullptr) << level;
        EXPECT_GE(d->sentences.size(), 2u) << level;
        EXPECT_FALSE(d->name.french.empty());
    }
}

class Briefing : public FlowFixture {};

// Two things hold time here, the briefing and the ready panel. Closing the briefing must release
// only its own hold, so the time scale stays 0, unlike in DialogScene, where closing brings it
// back to 1.
TEST_F(Briefing, TheFirstLevelOpensOnItsBriefingAndNextReturnsToTheReadyHold) {
    load("Level01");
    frames(2);
    auto& manager = on<DialogManager>("Canvas/DialogManager");
    ASSERT_TRUE(manager.isOpen());
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_EQ(manager.nameText->text, "Commandante Ilsa Varo") << "a fresh store reads French";
    auto& next = on<eng::Button>("Canvas/DialogManager/DialogPanel/DialogContinue");
    // One click per sentence: the first is already on screen, so the last click closes the panel
    // instead of showing more.
    for (std::size_t i = 0; i < content::level::dialogOf("Level01")->sentences.size(); ++i)
        next.click();
    EXPECT_FALSE(manager.isOpen());
    frames(2);
    EXPECT_EQ(world.time().timeScale, 0.0f) << "the ready panel still holds the run";
    EXPECT_TRUE(world.find("Canvas/ReadyPanel")->activeSelf());
}

// The ready button is pressed without stepping through the sentences. It must end both holds at
// once, or the run would start behind an open briefing.
TEST_F(Briefing, GoClosesTheBriefingAndTheRunStarts) {
    load("Level01");
    frames(2);
    on<eng::Button>("Canvas/ReadyPanel/ReadyButton").click();
    frames(1);
    EXPECT_FALSE(on<DialogManager>("Canvas/DialogManager").isOpen());
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

// Level02 is not the first level of a chapter, so the manager is in the scene but stays closed.
TEST_F(Briefing, ALevelWithoutADialogOpensOnTheReadyPanelAlone) {
    load("Level02");
    frames(2);
    EXPECT_FALSE(on<DialogManager>("Canvas/DialogManager").isOpen());
}

} // namespace
