/*
 * Steps a world and checks what a frame does with time and in what order its parts run. Frame
 * time, cut to a maximum and scaled, adds up to game time, and fixed steps of 0.02 s follow it.
 * For the order, components, systems and routines write to one shared journal during a single
 * frame. The last test has systems create further systems while the world is running them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "probe.hpp"

namespace {

// Counts fixed steps and notes the clocks seen inside one.
struct FixedCounter : eng::Component {
    int steps = 0;
    float deltaInStep = 0.0f;
    void fixedUpdate() override {
        ++steps;
        // Inside a fixed step deltaTime reads as the step's length, 0.02, whatever the length of
        // the frame around it.
        deltaInStep = world().time().deltaTime;
    }
};

struct FixedCase {
    double frameSeconds;
    int frames;
    int fixedSteps; // at fixedDeltaTime 0.02
    friend void PrintTo(const FixedCase& c, std::ostream* os) {
        *os << c.frames << " frames of " << c.frameSeconds << " s";
    }
};

class CoreFixedSteps : public SceneFixture, public ::testing::WithParamInterface<FixedCase> {};

// The expected count is game time divided by 0.02: 60 frames of 1/60 s make 1 s and so 50 steps.
// At 144 frames a second many frames have no step at all, at 10 each frame needs five.
TEST_P(CoreFixedSteps, FollowGameTimeWithoutLosingSteps) {
    const FixedCase c = GetParam();
    auto& counter = makeObject("counter").addComponent<FixedCounter>();
    stepFrames(c.frames, c.frameSeconds);
    EXPECT_EQ(counter.steps, c.fixedSteps);
    EXPECT_FLOAT_EQ(counter.deltaInStep, 0.02f);
    // Fixed time never falls a whole step behind game time.
    EXPECT_LT(world.time().time - world.time().fixedTime, 0.02);
}

// The run of 6000 frames covers 100 s, long enough for a small rounding error per frame to show as
// a lost step. Three frames of 2 s count as 1/3 s each, which gives 50 steps and not 300.
INSTANTIATE_TEST_SUITE_P(FrameRates, CoreFixedSteps,
                         ::testing::Values(FixedCase{1.0 / 60, 60, 50},
                                           FixedCase{1.0 / 60, 6000, 5000},
                                           FixedCase{1.0 / 30, 30, 50}, FixedCase{0.02, 100, 100},
                                           FixedCase{1.0 / 144, 144, 50}, FixedCase{0.1, 10, 50},
                                           // a stalled frame is cut to maximumDeltaTime (1/3 s)
                                           // and still simulated in full
                                           FixedCase{1.0 / 3, 3, 50}, FixedCase{2.0, 3, 50}));

struct ScaleCase {
    float scale;
    int fixedStepsPerSecond;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "x" << c.scale; }
};

class CoreTimeScale : public SceneFixture, public ::testing::WithParamInterface<ScaleCase> {};

// Fixed steps follow scaled time: at scale 0.5, two real seconds are one second of game time and
// 50 steps. The frame count and the unscaled clock take no notice of the scale.
TEST_P(CoreTimeScale, GameTimeAdvancesByDeltaTimesScale) {
    const ScaleCase c = GetParam();
    auto& counter = makeObject("counter").addComponent<FixedCounter>();
    world.setTimeScale(c.scale);
    stepSeconds(2.0);
    const eng::Clock& clock = world.time();
    EXPECT_NEAR(clock.time, 2.0 * c.scale, 1e-9);
    EXPECT_NEAR(clock.unscaledTime, 2.0, 1e-9);
    EXPECT_FLOAT_EQ(clock.deltaTime, static_cast<float>(c.scale / 60.0));
    EXPECT_FLOAT_EQ(clock.unscaledDeltaTime, static_cast<float>(1.0 / 60.0));
    EXPECT_EQ(clock.frameCount, 120u);
    EXPECT_EQ(counter.steps, 2 * c.fixedStepsPerSecond);
}

// At scale 0 frames go on without a fixed step. At scale 10 a frame carries 1/6 s of game time,
// about eight steps.
INSTANTIATE_TEST_SUITE_P(Scales, CoreTimeScale,
                         ::testing::Values(ScaleCase{0.0f, 0}, ScaleCase{0.5f, 25},
                                           ScaleCase{1.0f, 50}, ScaleCase{2.0f, 100},
                                           ScaleCase{10.0f, 500}));

// ---------------------------------------------------------------- one frame, in order

struct RecordingSystem : eng::System {
    // The world creates the system itself, so the journal is set afterwards. It must be set before
    // the first step, since the hooks use it unchecked.
    Journal* journal = nullptr;
    void beginFrame(eng::World&) override { journal->push_back("system.beginFrame"); }
    void fixedStep(eng::World&) override { journal->push_back("system.fixedStep"); }
    void render(eng::World&) override { journal->push_back("system.render"); }
    void endFrame(eng::World&) override { journal->push_back("system.endFrame"); }
};

// The text is taken by value because the routine resumes long after the caller's temporary is
// gone. The journal is a reference and has to outlive the routine.
eng::Routine note(eng::WaitAwaiter wait, Journal& journal, std::string what) {
    co_await wait;
    journal.push_back(what);
}

class CoreFrame : public ProbeFixture {};

TEST_F(CoreFrame, RunsItsStagesInOrder) {
    world.system<RecordingSystem>().journal = &journal;
    Probe& p = probeObject("p");
    p.methods = {"fire"};
    world.step(0.02); // start; one fixed step per 0.02 s frame from here
    // Created after the first step, so its start falls in the recorded frame, while p has already
    // had its own.
    probeObject("fresh");
    p.startRoutine(note(eng::nextFrame(), journal, "routine.nextFrame"));
    p.startRoutine(note(eng::endOfFrame(), journal, "routine.endOfFrame"));
    p.invoke("fire", 0.0);
    // Asked for before the frame, yet p still goes through all its stages; onDisable and onDestroy
    // come after the end-of-frame routine and before the systems' endFrame.
    world.destroy(p.gameObject());
    journal.clear();

    world.step(0.02);
    EXPECT_EQ(journal,
              (Journal{"system.beginFrame", "fresh.start", "p.fixedUpdate", "fresh.fixedUpdate",
                       "system.fixedStep", "p.update", "fresh.update", "routine.nextFrame",
                       "p.call fire", "p.lateUpdate", "fresh.lateUpdate", "system.render",
                       "routine.endOfFrame", "p.onDisable", "p.onDestroy", "system.endFrame"}));
}

// A system may be first asked for while the frame loop is going through the systems.
struct LateSystem : eng::System {
    int frames = 0;
    void endFrame(eng::World&) override { ++frames; }
};
// The chain starts at RenderLikeSystem: its render creates PhysicsLikeSystem, whose fixedStep
// creates this one, whose beginFrame creates LateSystem. Each link waits for its stage to come
// round, so the test needs several frames.
struct EagerSystem : eng::System {
    void beginFrame(eng::World& w) override { w.system<LateSystem>(); }
};
// Does nothing but make the list grow a second time within the same fixed step.
struct PaddingSystem : eng::System {};
struct PhysicsLikeSystem : eng::System {
    void fixedStep(eng::World& w) override {
        w.system<EagerSystem>();
        w.system<PaddingSystem>();
    }
};
struct RenderLikeSystem : eng::System {
    void render(eng::World& w) override { w.system<PhysicsLikeSystem>(); }
};

// Each first use below grows the world's list of systems in the middle of a pass over it.
TEST_F(CoreFrame, SystemsMayCreateSystemsWhileTheyRun) {
    world.system<RenderLikeSystem>();
    stepFrames(4);
    ASSERT_NE(world.findSystem<LateSystem>(), nullptr);
    EXPECT_GE(world.findSystem<LateSystem>()->frames, 1);
    // Asking again returns the system that is there and does not make another.
    EXPECT_EQ(&world.system<LateSystem>(), world.findSystem<LateSystem>());
}

} // namespace
