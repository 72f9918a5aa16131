// The animation state machine: clips that move and turn objects, triggers, transitions and the
// notifications its state behaviours hear.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/core/log.hpp"
#include "support/scene_fixture.hpp"

namespace {

using eng::Vec3;
using eng::anim::Animator;
using eng::anim::Clip;
using eng::anim::Controller;
using eng::anim::Key;
using eng::anim::StateInfo;
using eng::anim::Track;

// A moment in the clip and the x expected there.
struct SampleCase {
    float time;
    float x;
};

class ClipSampling : public testing::TestWithParam<SampleCase> {};

TEST_P(ClipSampling, HoldsTheEndsAndInterpolatesBetweenKeys) {
    // Between the keys at 1 s and 3 s the value climbs from 2 to 6. At 2.5 s three quarters of the
    // way is done: 2 + 0.75 * 4 = 5. Between the last two keys it stays at 6.
    const std::vector<Key<Vec3>> keys = {{1.0f, {2, 0, 0}}, {3.0f, {6, 0, 0}}, {4.0f, {6, 0, 0}}};
    EXPECT_FLOAT_EQ(eng::anim::sample(keys, GetParam().time).x, GetParam().x);
}

// 0 s lies before the first key and 9 s after the last. Both take the value of the nearest key and
// do not extend the slope.
INSTANTIATE_TEST_SUITE_P(Table, ClipSampling,
                         testing::Values(SampleCase{0.0f, 2}, SampleCase{1.0f, 2},
                                         SampleCase{2.5f, 5}, SampleCase{3.5f, 6},
                                         SampleCase{9.0f, 6}));

TEST(ClipTime, LoopsStartOverAndOthersHoldTheirEnd) {
    Clip once;
    once.length = 2.0f;
    Clip looped = once;
    looped.loop = true;
    // Half a second past a two-second clip: the plain one stays at 2.0, the looped one is 0.5 into
    // its next round.
    EXPECT_FLOAT_EQ(eng::anim::clipTime(once, 2.5f), 2.0f);
    EXPECT_FLOAT_EQ(eng::anim::clipTime(looped, 2.5f), 0.5f);
}

TEST(ControllerAsset, RefusesATransitionThatWouldFireEveryFrame) {
    Controller c;
    const int a = c.addState("A");
    const int b = c.addState("B");
    // The fields are the source, the target, the trigger (-1 for none) and whether to wait for the
    // clip's end. With neither a trigger nor a wait, nothing would hold the transition back.
    EXPECT_FALSE(c.addTransition({a, b, -1, false}));
    // State 7 was never added, so this is refused even though it waits for the end.
    EXPECT_FALSE(c.addTransition({a, 7, -1, true}));
    EXPECT_TRUE(c.addTransition({a, b, -1, true}));
    // A refused transition leaves nothing behind: of the three attempts, one is stored.
    EXPECT_EQ(c.transitions().size(), 1u);
}

// Writes every notification it hears into a shared journal.
struct Journal {
    std::vector<std::string> lines;
};
// The journal is held by reference and has to outlive the notifications. It is shared so that the
// order across several states can be read from one list.
class Recorder : public eng::anim::StateBehaviour {
public:
    Recorder(Journal& j, const char* trigger = nullptr)
        : journal(j)
        , triggerOnEnter(trigger) {}
    void onStateEnter(Animator& a, const StateInfo& s) override {
        journal.lines.push_back("enter " + std::string(s.name));
        // Setting the trigger from inside the notification lets a state arrange its own way out as
        // soon as it is entered.
        if (triggerOnEnter != nullptr)
            a.setTrigger(triggerOnEnter);
    }
    void onStateUpdate(Animator&, const StateInfo& s) override {
        journal.lines.push_back("update " + std::string(s.name));
    }
    void onStateExit(Animator&, const StateInfo& s) override {
        journal.lines.push_back("exit " + std::string(s.name));
    }
    Journal& journal;
    const char* triggerOnEnter;
};

class AnimatorFixture : public SceneFixture {
protected:
    // A one-second clip that slides its object 6 units along x and turns it 90 degrees about y.
    static Clip slide(float length = 1.0f, bool loop = false) {
        Clip clip;
        clip.name = "Slide";
        clip.length = length;
        clip.loop = loop;
        // The track names no target, so it drives the object that carries the animator.
        Track t;
        // Positions are offsets from where the object stood, not places in the world: starting at
        // x = 1, the slide ends at 7.
        t.position = {{0.0f, {0, 0, 0}}, {length, {6, 0, 0}}};
        t.rotation = {{0.0f, {0, 0, 0}}, {length, {0, 90, 0}}};
        clip.tracks.push_back(t);
        return clip;
    }

    // Creates an object with an animator on the given controller. `object` points to the one
    // created last, so a test with two animators has to keep the returned references.
    Animator& animated(std::shared_ptr<Controller> c, Vec3 at = {1, 2, 3}) {
        eng::World::BuildScope scope(world);
        object = &makeObject("Animated");
        object->transform().localPosition = at;
        auto& a = object->addComponent<Animator>();
        a.controller = std::move(c);
        return a;
    }

    eng::GameObject* object = nullptr;
};

TEST_F(AnimatorFixture, ClipMovesAndTurnsItsObjectFromWhereItStood) {
    auto c = std::make_shared<Controller>();
    c->addState("Play", c->addClip(slide()));
    animated(c);
    stepFrames(30); // the first frame enters at 0; 29 more frames later: 29/60 s
    // 29 frames of a sixtieth give 1 + 6 * 0.4833 = 3.9.
    const float x = 1 + 6 * (29.0f / 60.0f);
    EXPECT_NEAR(object->transform().localPosition.x, x, 1e-4f);
    EXPECT_FLOAT_EQ(object->transform().localPosition.z, 3.0f);
    // In total 89 frames have passed since entry, well beyond the one-second clip. It does not
    // loop, so the object must rest at 1 + 6 = 7.
    stepFrames(60);
    EXPECT_NEAR(object->transform().localPosition.x, 7.0f, 1e-4f);
    const Vec3 nose = object->transform().forward();
    EXPECT_NEAR(nose.x, 1.0f, 1e-4f); // +z turned a quarter about y faces +x
}

TEST_F(AnimatorFixture, ATrackMovesTheChildItNamesAndAMissingOneIsReported) {
    auto c = std::make_shared<Controller>();
    Clip clip = slide();
    // The target is a path of child names below the animated object.
    clip.tracks[0].target = "Arm/Claw";
    Track missing;
    missing.target = "Tail";
    missing.position = {{0.0f, {0, 5, 0}}};
    clip.tracks.push_back(missing);
    c->addState("Play", c->addClip(clip));
    eng::log::Capture log;
    Animator& a = animated(c);
    // The children are added after the animator but before the first frame, which is early enough
    // for the track to find them.
    eng::GameObject& arm = makeObject("Arm", object);
    eng::GameObject& claw = makeObject("Claw", &arm);
    stepFrames(90);
    EXPECT_NEAR(claw.transform().localPosition.x, 6.0f, 1e-4f);
    // The track moves the claw alone; the animated object keeps its x of 1. The missing "Tail" is
    // reported and stops neither the other track nor the state.
    EXPECT_FLOAT_EQ(object->transform().localPosition.x, 1.0f);
    EXPECT_TRUE(log.contains("\"Tail\", which is not below it"));
    EXPECT_EQ(a.currentStateName(), "Play");
}

// Two states: Rest and Move. A trigger "go" leads from Rest to Move; Move goes back to Rest on
// the trigger "back", but only once its clip has ended.
class AnimatorMachine : public AnimatorFixture {
protected:
    void SetUp() override {
        auto c = std::make_shared<Controller>();
        const int slideClip = c->addClip(slide(0.5f));
        // Rest has no clip. Being added first, it is the state the animator starts in.
        rest = c->addState("Rest");
        move = c->addState("Move", slideClip);
        const int go = c->addTrigger("go");
        const int back = c->addTrigger("back");
        // The last field is the wait for the clip's end: "go" acts at once, "back" has to wait.
        c->addTransition({rest, move, go, false});
        c->addTransition({move, rest, back, true});
        // The controller is given a function that makes the behaviour, not the behaviour itself,
        // since several animators may share one controller.
        c->addBehaviour(rest, [this] { return std::make_unique<Recorder>(journal); });
        c->addBehaviour(move, [this] { return std::make_unique<Recorder>(journal, "back"); });
        animator = &animated(c);
        // This frame enters Rest, so each test begins with "enter Rest" and "update Rest" already
        // in the journal.
        stepFrames(1);
    }
    Journal journal;
    Animator* animator = nullptr;
    int rest = 0, move = 0;
};

TEST_F(AnimatorMachine, ATriggerLeadsToItsStateOnTheNextFrameAndIsUsedUp) {
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"enter Rest", "update Rest"}));
    journal.lines.clear();
    EXPECT_TRUE(animator->setTrigger("go"));
    stepFrames(1);
    // Leaving, entering and the first update of the new state all fall into one frame, in this
    // order.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"exit Rest", "enter Move", "update Move"}));
    EXPECT_FALSE(animator->isTriggerSet("go"));
    // A name the controller does not know is refused with false.
    EXPECT_FALSE(animator->setTrigger("nonsense"));
}

TEST_F(AnimatorMachine, AnEndTransitionWaitsForTheClipsEndWithItsTriggerKept) {
    animator->setTrigger("go");
    stepFrames(1); // Move entered; its behaviour set "back"
    // 28 frames after entry are about 0.467 s, just short of the half-second clip. Three more make
    // about 0.517 s.
    stepFrames(28);
    EXPECT_EQ(animator->currentState(), move);
    // The trigger has been set since the state was entered. Waiting must not use it up, or the
    // transition could never fire.
    EXPECT_TRUE(animator->isTriggerSet("back"));
    stepFrames(3); // about 30 frames after entering, the half-second clip has ended
    EXPECT_EQ(animator->currentState(), rest);
    EXPECT_FALSE(animator->isTriggerSet("back"));
    // The state time starts again on entry. Rest can be at most a frame or two old here, so a time
    // carried over from Move would be far too large.
    EXPECT_LT(animator->stateTime(), 2.5f / 60.0f);
}

TEST_F(AnimatorMachine, ATriggerNoTransitionWantsStaysSet) {
    animator->setTrigger("back"); // Rest has no way out on "back"
    // Several frames pass to show that an unused trigger does not lapse at the end of a frame.
    stepFrames(5);
    EXPECT_EQ(animator->currentState(), rest);
    EXPECT_TRUE(animator->isTriggerSet("back"));
}

TEST_F(AnimatorMachine, APausedGameHoldsStateClipAndNotifications) {
    animator->setTrigger("go");
    // Ten frames lie well inside the 30-frame clip, so the pause catches the object in the middle
    // of its slide.
    stepFrames(10);
    const Vec3 held = object->transform().localPosition;
    const float time = animator->stateTime();
    journal.lines.clear();
    world.setTimeScale(0.0f);
    // At normal speed these two seconds would finish the clip and lead back to Rest, so a clock
    // that kept running would be noticed.
    stepFrames(120);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(object->transform().localPosition, held);
    EXPECT_FLOAT_EQ(animator->stateTime(), time);
    EXPECT_EQ(animator->currentState(), move);
    world.setTimeScale(1.0f);
    stepFrames(1);
    // The game resumes with a plain update. A second "enter Move" would mean that the state had
    // been started anew.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"update Move"}));
}

TEST_F(AnimatorFixture, EachAnimatorHasItsOwnBehaviours) {
    struct Counter : eng::anim::StateBehaviour {
        int updates = 0;
        void onStateUpdate(Animator&, const StateInfo&) override { ++updates; }
    };
    auto c = std::make_shared<Controller>();
    // Both animators below use this one controller, and the function runs anew for each of them,
    // so each gets its own counter.
    c->addBehaviour(c->addState("Only"), [] { return std::make_unique<Counter>(); });
    Animator& first = animated(c);
    stepFrames(3);
    Animator& second = animated(c);
    stepFrames(2);
    // The first animator has lived through all 3 + 2 frames, the second through the last 2. A
    // shared counter would show the same number, 7, for both.
    EXPECT_EQ(first.behaviour<Counter>()->updates, 5);
    EXPECT_EQ(second.behaviour<Counter>()->updates, 2);
}

} // namespace
