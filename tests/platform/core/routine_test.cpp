/*
 * Tests coroutines run by a component: when each kind of wait resumes, how nested routines hand
 * control back, and what stops them. Starting a routine runs it at once up to its first wait, and
 * stepping the world resumes it. Routines report through counters, flags or a trace of
 * "text@frame", and many hold a guard object that counts the live coroutine frames. Frames run at
 * 60 a second, and frame 0 means before the first step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "platform/core/log.hpp"
#include "probe.hpp"

namespace {

using eng::Routine;

// Counts live routine frames: a stopped routine must free its frame (and what it holds).
struct Alive {
    explicit Alive(int& n)
        : count(&n) {
        ++*count;
    }
    ~Alive() { --*count; }
    // A copy would lower the count a second time without ever having raised it.
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
    int* count;
};

class CoreRoutine : public ProbeFixture {
protected:
    CoreRoutine()
        : host(probeObject("host")) {
        world.time().fixedDeltaTime = 1000.0f;
    }

    Probe& host;
    int alive = 0;
};

// Both arguments are taken by value, so they live in the coroutine frame across the wait. What the
// callback refers to must still outlive the routine.
Routine waitOnce(eng::WaitAwaiter wait, std::function<void()> then) {
    co_await wait;
    then();
}

// Has no end of its own, so only being stopped frees its frame. The tick comes after the wait, so
// starting it adds none. The counters are references and must outlive it.
Routine tickEachFrame(int& ticks, int& alive) {
    Alive a(alive);
    for (;;) {
        co_await eng::nextFrame();
        ++ticks;
    }
}

// Where a routine writes what it did, and in which frame.
struct Nest {
    // Plain pointers, so each routine can keep its own copy while all write to the same trace.
    Journal* journal;
    eng::World* world;
    int* alive;
    void log(const std::string& what) const {
        journal->push_back(what + "@" + std::to_string(world->time().frameCount));
    }
};

// ---------------------------------------------------------------- waiting

struct WaitCase {
    const char* name;
    // A function rather than a ready wait, because each test that uses the case needs a fresh one.
    std::function<eng::WaitAwaiter()> make;
    std::uint64_t resumedFrame; // when started during frame 1's update at 60 fps
    bool resumesWhilePaused;    // within a second at time scale 0
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class CoreRoutineWaits : public CoreRoutine, public ::testing::WithParamInterface<WaitCase> {};

// Even waits that are already over resume in frame 2, not in the update that started them. Half a
// second is 30 frames, so from frame 1 it ends in frame 31, well within the 40 stepped.
TEST_P(CoreRoutineWaits, ResumeNoEarlierThanTheNextFrame) {
    std::uint64_t resumedAt = 0;
    host.actions["update"] = [&](Probe& self) {
        // The hook runs in each frame; without this check later routines would overwrite the
        // recorded frame.
        if (world.time().frameCount == 1)
            self.startRoutine(
                waitOnce(GetParam().make(), [&] { resumedAt = world.time().frameCount; }));
    };
    stepFrames(40);
    EXPECT_EQ(resumedAt, GetParam().resumedFrame);
}

TEST_P(CoreRoutineWaits, ATimeScaleOfZeroHoldsOnlyGameTimeWaits) {
    bool resumed = false;
    host.startRoutine(waitOnce(GetParam().make(), [&] { resumed = true; }));
    // The routine is already waiting when time stops. The paused second is longer than the longest
    // wait, so one that counts real time is over by the end of it.
    world.setTimeScale(0.0f);
    stepSeconds(1.0);
    EXPECT_EQ(resumed, GetParam().resumesWhilePaused);

    world.setTimeScale(1.0f);
    // Half a second of game time is just enough for the longest wait that was held.
    stepSeconds(0.5);
    EXPECT_TRUE(resumed);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, CoreRoutineWaits,
    ::testing::Values(
        WaitCase{"nextFrame", [] { return eng::nextFrame(); }, 2, true},
        // nothing to wait for, so not even a pause holds it
        WaitCase{"zeroSeconds", [] { return eng::waitSeconds(0.0); }, 2, true},
        WaitCase{"oneFrameOfSeconds", [] { return eng::waitSeconds(1.0 / 60); }, 2, false},
        WaitCase{"halfASecond", [] { return eng::waitSeconds(0.5); }, 31, false},
        WaitCase{"zeroRealtime", [] { return eng::waitRealtime(0.0); }, 2, true},
        WaitCase{"halfASecondRealtime", [] { return eng::waitRealtime(0.5); }, 31, true},
        WaitCase{"conditionAlreadyTrue", [] { return eng::waitUntil([] { return true; }); }, 2,
                 true}),
    [](const auto& p) { return std::string(p.param.name); });

Routine threeEndsOfFrame(Nest n) {
    for (int i = 0; i < 3; ++i) {
        co_await eng::endOfFrame();
        n.log("endOfFrame");
    }
}

// Started during frame 2's update, the routine reaches the end of that same frame. Waiting again
// from there means the end of the next frame, so the three waits fall in frames 2, 3 and 4.
TEST_F(CoreRoutine, EndOfFrameResumesInTheSameFrameAfterLateUpdate) {
    const Nest n{&journal, &world, &alive};
    host.actions["update"] = [&](Probe& self) {
        if (world.time().frameCount != 2)
            return;
        self.startRoutine(threeEndsOfFrame(n));
    };
    stepFrames(1);
    // Drops the hooks of frame 1, so the comparison shows frame 2 alone.
    journal.clear();
    stepFrames(1);
    EXPECT_EQ(journal, (Journal{"host.update", "host.lateUpdate", "endOfFrame@2"}));
    stepFrames(2);
    EXPECT_EQ(count("endOfFrame@3"), 1);
    EXPECT_EQ(count("endOfFrame@4"), 1);
}

// The condition is polled in frames 1, 2 and 3, and not when the routine starts, or two frames
// would have been enough. It holds only on the third poll, so the final count shows that polling
// then ended.
TEST_F(CoreRoutine, WaitUntilPollsOncePerFrameAndStopsPollingWhenTrue) {
    int polls = 0;
    bool resumed = false;
    host.startRoutine(
        waitOnce(eng::waitUntil([&] { return ++polls == 3; }), [&] { resumed = true; }));
    stepFrames(2);
    EXPECT_FALSE(resumed);
    stepFrames(3);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(polls, 3);
}

// ---------------------------------------------------------------- nesting

Routine innerRoutine(Nest n, int frames) {
    Alive a(*n.alive);
    // With a count of 0 there is no wait at all, and the routine ends in the frame its caller is
    // in.
    for (int i = 0; i < frames; ++i)
        co_await eng::nextFrame();
    n.log("inner done");
}

Routine middleRoutine(Nest n) {
    Alive a(*n.alive);
    co_await innerRoutine(n, 2);
    n.log("middle back");
    co_await innerRoutine(n, 0);
    n.log("middle back again");
}

Routine outerRoutine(Nest n) {
    Alive a(*n.alive);
    n.log("outer begins");
    co_await middleRoutine(n);
    n.log("outer back");
    co_await eng::nextFrame();
    n.log("outer ends");
}

// The inner routine waits two frames, and everything up to "outer back" then happens in frame 2,
// since returning to a caller costs no frame. Only the outer routine's own wait moves on to frame
// 3.
TEST_F(CoreRoutine, NestedRoutinesResumeTheirCallerInTheFrameTheyEnd) {
    Journal trace;
    const Nest n{&trace, &world, &alive};
    host.startRoutine(outerRoutine(n));
    stepFrames(4);
    EXPECT_EQ(trace, (Journal{"outer begins@0", "inner done@2", "middle back@2", "inner done@2",
                              "middle back again@2", "outer back@2", "outer ends@3"}));
    EXPECT_EQ(alive, 0);
}

TEST_F(CoreRoutine, StoppingANestedRoutineFreesEveryLevel) {
    Journal trace;
    const Nest n{&trace, &world, &alive};
    host.startRoutine(outerRoutine(n));
    stepFrames(1); // the innermost routine is waiting
    // One guard each for the outer, middle and inner routine.
    EXPECT_EQ(alive, 3);
    host.gameObject().setActive(false);
    // The frames are gone as soon as setActive returns, without another step.
    EXPECT_EQ(alive, 0);
    host.gameObject().setActive(true);
    stepFrames(3);
    // Activating the object again does not bring its routines back.
    EXPECT_EQ(trace, (Journal{"outer begins@0"}));
}

// ---------------------------------------------------------------- what stops a routine

struct StopCase {
    const char* name;
    std::function<void(eng::World&, Probe&)> act; // between frame 1 and frame 2
    // The routine has ticked once by the time the action runs, so 1 means it stopped before frame
    // 2 and 2 that it still ran in it.
    int ticksAfterFrame2;
    int ticksAfterFrame5;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class CoreRoutineStops : public CoreRoutine, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CoreRoutineStops, AtTheRightMoment) {
    eng::GameObject& parent = makeObject("parent");
    // Sits under a parent so that the cases acting on the parent can reach it.
    Probe& owner = probeObject("owner", &parent);
    int ticks = 0;
    owner.startRoutine(tickEachFrame(ticks, alive));
    stepFrames(1);
    ASSERT_EQ(ticks, 1);

    GetParam().act(world, owner);
    stepFrames(1);
    EXPECT_EQ(ticks, GetParam().ticksAfterFrame2);
    stepFrames(3);
    EXPECT_EQ(ticks, GetParam().ticksAfterFrame5);
    // Equal counts after frames 2 and 5 mean the routine has stopped, and then its frame must be
    // gone. The case that keeps ticking skips this check.
    if (ticks == GetParam().ticksAfterFrame2) {
        EXPECT_EQ(alive, 0) << "a stopped routine keeps its frame";
    }
}

// Three outcomes: 1 and 1 for what stops a routine at once, 2 and 2 for destruction, and 2 and 5
// for a disabled component, whose routines carry on.
INSTANTIATE_TEST_SUITE_P(
    Stops, CoreRoutineStops,
    ::testing::Values(
        StopCase{"deactivateObject", [](eng::World&, Probe& p) { p.gameObject().setActive(false); },
                 1, 1},
        StopCase{
            "deactivateParent",
            [](eng::World&, Probe& p) { p.transform().parent()->gameObject().setActive(false); }, 1,
            1},
        StopCase{"reparentUnderInactive",
                 [](eng::World& w, Probe& p) {
                     // The owner stays active itself and becomes inactive only through its new
                     // parent.
                     eng::GameObject& hidden = w.createObject("hidden");
                     hidden.setActive(false);
                     p.transform().setParent(&hidden.transform());
                 },
                 1, 1},
        // Destruction happens at the end of the frame, so the routine still runs in it.
        StopCase{"destroyObject", [](eng::World& w, Probe& p) { w.destroy(p.gameObject()); }, 2, 2},
        StopCase{"destroyParent",
                 [](eng::World& w, Probe& p) { w.destroy(p.transform().parent()->gameObject()); },
                 2, 2},
        StopCase{"destroyComponent", [](eng::World& w, Probe& p) { w.destroy(p); }, 2, 2},
        StopCase{"stopAllRoutines", [](eng::World&, Probe& p) { p.stopAllRoutines(); }, 1, 1},
        StopCase{"disableComponent", [](eng::World&, Probe& p) { p.setEnabled(false); }, 2, 5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CoreRoutine, StopRoutineStopsOnlyThatOne) {
    int a = 0;
    int b = 0;
    const eng::RoutineId first = host.startRoutine(tickEachFrame(a, alive));
    const eng::RoutineId second = host.startRoutine(tickEachFrame(b, alive));
    ASSERT_NE(first, second);
    stepFrames(1);
    host.stopRoutine(first);
    host.stopRoutine(first); // already stopped: nothing happens
    stepFrames(2);
    // The first ticked only in frame 1, the second in all three frames.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(alive, 1);
}

Routine deactivateSelf(eng::GameObject& self, int& after, int& alive) {
    Alive a(alive);
    co_await eng::nextFrame();
    // The routine is running at this moment, so its frame cannot be freed until it reaches a wait.
    self.setActive(false);
    ++after; // runs on to its next wait, then stops
    co_await eng::nextFrame();
    ++after;
}

TEST_F(CoreRoutine, ARoutineMayDeactivateItsOwnObject) {
    int after = 0;
    host.startRoutine(deactivateSelf(host.gameObject(), after, alive));
    stepFrames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(alive, 0);
}

Routine destroySelf(eng::World& w, eng::GameObject& self, int& after, int& alive) {
    Alive a(alive);
    co_await eng::nextFrame();
    w.destroy(self);
    ++after;
    // Waits for the end of a frame are resumed before destroyed objects are removed, so this one
    // still comes back.
    co_await eng::endOfFrame(); // still this frame: the object is not gone yet
    ++after;
    co_await eng::nextFrame();
    ++after;
}

TEST_F(CoreRoutine, ARoutineMayDestroyItsOwnObject) {
    int after = 0;
    // Turns false once the object is gone, whereas the plain reference to the host must not be
    // used after the steps below.
    eng::Ref<eng::GameObject> self(host.gameObject());
    host.startRoutine(destroySelf(world, host.gameObject(), after, alive));
    stepFrames(3);
    // One count in frame 1's update and one at its end; the wait for frame 2 is never resumed.
    EXPECT_EQ(after, 2);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(self);
}

Routine deactivateFromInside(eng::GameObject& self, int& alive) {
    Alive a(alive);
    co_await eng::nextFrame();
    // Reaches its end with no further wait, so the stop has to be noticed on the way back to the
    // caller.
    self.setActive(false);
}

Routine callDeactivateFromInside(eng::GameObject& self, int& after, int& alive) {
    Alive a(alive);
    co_await deactivateFromInside(self, alive);
    ++after; // a stopped routine hands nothing back to its caller
    co_await eng::nextFrame();
    ++after;
}

TEST_F(CoreRoutine, ANestedRoutineMayDeactivateItsOwnObject) {
    int after = 0;
    host.startRoutine(callDeactivateFromInside(host.gameObject(), after, alive));
    stepFrames(3);
    // The caller is not resumed even once, and both frames are freed.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(alive, 0);
}

Routine markRan(bool& ran) {
    ran = true;
    co_return;
}

TEST_F(CoreRoutine, AnInactiveObjectStartsNothing) {
    eng::log::Capture capture;
    host.gameObject().setActive(false);
    bool ran = false;
    // An id of 0 means nothing was started. The routine object already exists by then, so creating
    // it does not run its body.
    EXPECT_EQ(host.startRoutine(markRan(ran)), 0u);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(capture.contains("'host' is inactive"));
}

Routine neverWaits(int& steps, int& alive) {
    Alive a(alive);
    ++steps;
    co_return;
}

TEST_F(CoreRoutine, RunsUpToItsFirstWaitAtOnceAndMayFinishThere) {
    int steps = 0;
    // Finished before the call returns, yet it still gets an id other than 0, unlike a refused
    // start.
    EXPECT_NE(host.startRoutine(neverWaits(steps, alive)), 0u);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(alive, 0);
}

Routine startTicker(Probe& owner, int& ticks, int& alive) {
    co_await eng::nextFrame();
    owner.startRoutine(tickEachFrame(ticks, alive));
}

TEST_F(CoreRoutine, ARoutineMayStartAnotherThatRunsOnItsOwn) {
    int ticks = 0;
    host.startRoutine(startTicker(host, ticks, alive));
    stepFrames(4);
    // The starter resumes in frame 1 and the ticker begins waiting there, so it ticks in frames 2,
    // 3 and 4. It goes on living after its starter has ended.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(alive, 1);
}

} // namespace
