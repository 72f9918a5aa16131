/*
 * Schedules calls by method name on one probe, steps the world and compares the frames in which
 * the calls arrived. A call that falls due goes to the probe's callMethod, which runs the scripted
 * action of that name, and that action notes name and frame in a shared list. Seconds become
 * frames at 60 a second, so a delay of 0.5 s lands on frame 30.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "probe.hpp"

namespace {

class CoreInvoke : public ProbeFixture {
protected:
    CoreInvoke()
        : target(probeObject("target")) {
        // Far longer than the minute the longest test runs, so fixed steps stay out of the way.
        world.time().fixedDeltaTime = 1000.0f;
        target.methods = {"fire", "reload"};
        // The probe looks its actions up as "call " plus the method name, so the keys need that
        // prefix.
        for (const char* m : {"call fire", "call reload"})
            target.actions[m] = [this, m](Probe&) { calls.push_back({m, frame()}); };
    }
    std::uint64_t frame() const { return world.time().frameCount; }
    std::vector<std::uint64_t> framesOf(const std::string& call) const {
        std::vector<std::uint64_t> out;
        for (const auto& [name, at] : calls)
            if (name == call)
                out.push_back(at);
        return out;
    }

    Probe& target;
    std::vector<std::pair<std::string, std::uint64_t>> calls;
};

TEST_F(CoreInvoke, InvokeCallsOnceWhenTheDelayHasPassed) {
    target.invoke("fire", 0.5);
    EXPECT_TRUE(target.isInvoking("fire"));
    stepSeconds(2.0);
    EXPECT_EQ(framesOf("call fire"), (std::vector<std::uint64_t>{30}));
    EXPECT_FALSE(target.isInvoking());
}

TEST_F(CoreInvoke, InvokeRepeatingKeepsItsBeatWithoutDrift) {
    // The first call at 0.25 s is frame 15 and each further 0.5 s adds 30 frames. The fifth, at
    // 135, lies past the 120 frames stepped.
    target.invokeRepeating("fire", 0.25, 0.5);
    stepSeconds(2.0);
    EXPECT_EQ(framesOf("call fire"), (std::vector<std::uint64_t>{15, 45, 75, 105}));
    EXPECT_TRUE(target.isInvoking("fire"));

    // A minute on, still on the beat.
    stepSeconds(58.0);
    // Call k is due at 0.25 + 0.5k seconds, so k = 119 is the last within the minute: 59.75 s, or
    // frame 3585.
    EXPECT_EQ(framesOf("call fire").size(), 120u);
    EXPECT_EQ(framesOf("call fire").back(), 3585u);
}

TEST_F(CoreInvoke, AFrameLongerThanTheIntervalCatchesUp) {
    target.invokeRepeating("fire", 0.0, 0.1);
    stepFrames(1, 0.3);                          // one slow frame
    EXPECT_EQ(framesOf("call fire").size(), 4u); // at 0, 0.1, 0.2 and 0.3
}

TEST_F(CoreInvoke, StandsStillAtTimeScaleZero) {
    target.invoke("fire", 0.5);
    target.invokeRepeating("reload", 0.1, 0.1);
    world.setTimeScale(0.0f);
    stepSeconds(3.0);
    EXPECT_TRUE(calls.empty());
    world.setTimeScale(1.0f);
    // Game time starts moving only now, so 0.5 s holds the single call and the repeats at 0.1,
    // 0.2, 0.3, 0.4 and 0.5. The thirtieth frame must count as having reached 0.5.
    stepSeconds(0.5);
    EXPECT_EQ(framesOf("call fire").size(), 1u);
    EXPECT_EQ(framesOf("call reload").size(), 5u);
}

TEST_F(CoreInvoke, GoesOnWhileTheObjectIsInactive) {
    target.invokeRepeating("fire", 0.1, 0.1);
    target.gameObject().setActive(false);
    stepSeconds(0.5);
    EXPECT_EQ(framesOf("call fire").size(), 5u);
    EXPECT_TRUE(target.isInvoking("fire"));
}

TEST_F(CoreInvoke, EndsWithTheObject) {
    target.invokeRepeating("fire", 0.1, 0.1);
    stepSeconds(0.2);
    world.destroy(target.gameObject());
    const std::size_t before = calls.size();
    stepFrames(1); // destruction happens at the end of this frame
    stepSeconds(1.0);
    // The object still lives through the frame that destroys it, so one more call is allowed, but
    // none after that.
    EXPECT_LE(calls.size(), before + 1);
}

TEST_F(CoreInvoke, CancelByNameLeavesTheOthers) {
    target.invokeRepeating("fire", 0.1, 0.1);
    target.invoke("reload", 0.3);
    target.cancelInvoke("fire");
    EXPECT_FALSE(target.isInvoking("fire"));
    EXPECT_TRUE(target.isInvoking("reload"));
    EXPECT_TRUE(target.isInvoking());
    stepSeconds(1.0);
    EXPECT_EQ(framesOf("call fire").size(), 0u);
    EXPECT_EQ(framesOf("call reload").size(), 1u);
}

TEST_F(CoreInvoke, CancelAllStopsEverything) {
    target.invokeRepeating("fire", 0.1, 0.1);
    target.invoke("reload", 0.3);
    stepSeconds(0.1);
    target.cancelInvoke();
    EXPECT_FALSE(target.isInvoking());
    stepSeconds(1.0);
    // The one call is "fire" at 0.1 s; "reload" was still waiting when everything was cancelled.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CoreInvoke, AMethodMayCancelOrRescheduleItself) {
    int fired = 0;
    // Replaces the recording action, so these calls show up in the counter and not in the list.
    target.actions["call fire"] = [&](Probe& self) {
        if (++fired == 3)
            self.cancelInvoke("fire");
    };
    target.actions["call reload"] = [&](Probe& self) {
        calls.push_back({"call reload", frame()});
        self.invoke("reload", 0.25); // a chain of single calls
    };
    target.invokeRepeating("fire", 0.0, 0.1);
    target.invoke("reload", 0.25);
    stepSeconds(1.0);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(framesOf("call reload"), (std::vector<std::uint64_t>{15, 30, 45, 60}));
}

TEST_F(CoreInvoke, AnUnknownMethodWarnsOnceAndStops) {
    eng::log::Capture capture;
    target.invokeRepeating("selfDestruct", 0.1, 0.1);
    stepSeconds(1.0);
    // A repeat that went on after the failed call would have warned about ten times in this
    // second.
    ASSERT_EQ(capture.warnings().size(), 1u);
    EXPECT_NE(capture.warnings()[0].find("Probe.selfDestruct"), std::string::npos);
    EXPECT_FALSE(target.isInvoking("selfDestruct"));
}

} // namespace
