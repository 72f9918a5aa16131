/*
 * Checks when destroyed objects and components really go, and which hooks they get on the way.
 * world.destroy() only marks its target; the work is done at the end of a stepped frame, so the
 * tests ask, step, then look at handles, counts and the probes' journal. A delay moves that to a
 * later frame, counted in scaled game time. destroySceneObjects() is the exception and acts before
 * it returns. Many tests clear the journal after the setup, so that it holds the hooks of the
 * destruction alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "probe.hpp"

namespace {

class CoreDestroy : public ProbeFixture {
protected:
    // A fixed step of 1000 seconds is far longer than the time these tests run through, which
    // keeps fixed updates out of the picture.
    CoreDestroy() { world.time().fixedDeltaTime = 1000.0f; }
};

TEST_F(CoreDestroy, TakesEffectAtTheEndOfTheFrameWithChildrenAndHandles) {
    Probe& root = probeObject("root");
    Probe& child = probeObject("child", &root.gameObject());
    Probe& grandchild = probeObject("grandchild", &child.gameObject());
    eng::Ref<eng::GameObject> rootRef(root.gameObject());
    eng::Ref<eng::GameObject> grandchildRef(grandchild.gameObject());
    eng::Ref<eng::Component> childProbe(child);
    // One frame first lets the start hooks run, so that clearing the journal leaves nothing of the
    // setup behind.
    stepFrames(1);
    journal.clear();

    bool liveAtLateUpdate = false;
    // Destroying from update leaves the same frame's lateUpdate still to come, where all three
    // handles have to be live.
    root.actions["update"] = [&](Probe& self) { world.destroy(self.gameObject()); };
    root.actions["lateUpdate"] = [&](Probe&) {
        liveAtLateUpdate = rootRef && grandchildRef && childProbe;
    };
    stepFrames(1);

    EXPECT_TRUE(liveAtLateUpdate);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(grandchildRef);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(world.liveObjectCount(), 0u);
    // The order is part of the check: a parent goes before its child, and each probe gets
    // onDisable before onDestroy.
    EXPECT_EQ(lifecycle(),
              (Journal{"root.onDisable", "root.onDestroy", "child.onDisable", "child.onDestroy",
                       "grandchild.onDisable", "grandchild.onDestroy"}));
}

TEST_F(CoreDestroy, DestroyingAChildDetachesItFromItsParent) {
    eng::GameObject& parent = makeObject("parent");
    eng::GameObject& child = makeObject("child", &parent);
    world.destroy(child);
    stepFrames(1);
    // The parent outlives its child, so its list of children must not keep an entry for the
    // destroyed one.
    EXPECT_EQ(parent.transform().childCount(), 0u);
    EXPECT_EQ(world.liveObjectCount(), 1u);
}

TEST_F(CoreDestroy, DestroyingAComponentKeepsItsObject) {
    eng::GameObject& o = makeObject("o");
    Probe& doomed = addProbe(o, "doomed");
    Probe& kept = addProbe(o, "kept");
    eng::Ref<Probe> doomedRef(doomed);
    world.destroy(doomed);
    stepFrames(1);
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(o.getComponents<Probe>(), (std::vector<Probe*>{&kept}));
    EXPECT_EQ(count("doomed.onDestroy"), 1);
    // The frame that removes one probe still updates the other exactly once.
    EXPECT_EQ(count("kept.update"), 1);
}

TEST_F(CoreDestroy, HooksOnlyReachComponentsThatWereAwoken) {
    eng::GameObject* neverActive = nullptr;
    {
        // Switching the object off before the scope closes means its probe is never awoken, so no
        // hook at all is expected for it later.
        eng::World::BuildScope scope(world);
        neverActive = &probeObject("never").gameObject();
        neverActive->setActive(false);
    }
    // This probe was awoken and then disabled. Its onDisable belongs to this moment, and the clear
    // below drops it, which leaves onDestroy as its one later entry.
    probeObject("disabled").setEnabled(false);
    eng::GameObject& inactiveLater = probeObject("deactivated").gameObject();
    inactiveLater.setActive(false);
    journal.clear();

    world.destroy(*neverActive);
    world.destroy(*world.find("disabled"));
    world.destroy(inactiveLater);
    stepFrames(1);
    // Only what was enabled and active gets onDisable; only what was awoken gets onDestroy.
    EXPECT_EQ(journal, (Journal{"disabled.onDestroy", "deactivated.onDestroy"}));
}

TEST_F(CoreDestroy, HandlesDoNotComeBackWhenTheirSlotIsReused) {
    eng::Ref<eng::GameObject> old(makeObject("old"));
    world.destroy(*old);
    stepFrames(1);
    // Sixteen new objects give the freed slot ample chance to be taken again. A handle that
    // compared the slot alone would then seem alive and point at a stranger.
    for (int i = 0; i < 16; ++i)
        makeObject("new");
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
}

TEST_F(CoreDestroy, DestroyAskedTwiceDestroysOnce) {
    Probe& p = probeObject("p");
    world.destroy(p.gameObject());
    world.destroy(p.gameObject());
    // The component is asked for as well, though its object is already due to go; onDestroy must
    // still run once.
    world.destroy(p);
    stepFrames(1);
    EXPECT_EQ(count("p.onDestroy"), 1);
}

TEST_F(CoreDestroy, OnDestroyMayDestroyOthersInTheSameFrame) {
    Probe& first = probeObject("first");
    eng::Ref<eng::GameObject> second(probeObject("second").gameObject());
    // The request comes while destructions are being carried out, so the work list grows under the
    // walk. The second object must go in this frame and not wait for the next.
    first.actions["onDestroy"] = [&](Probe&) { world.destroy(*second); };
    world.destroy(first.gameObject());
    stepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(count("second.onDestroy"), 1);
}

struct DelayCase {
    double delay;
    // The delay in frames less one: 0.25 s is 15 frames, so the object is there after 14 and gone
    // after the 15th.
    int framesAlive; // frames at 60 fps after which the object is still there
    friend void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.delay << " s"; }
};

// The second base supplies GetParam(), which TEST_P needs, while the first keeps the world and its
// long fixed step.
class CoreDelayedDestroy : public CoreDestroy, public ::testing::WithParamInterface<DelayCase> {};

// Gone at the end of the frame in which the delay has passed, not a frame later.
TEST_P(CoreDelayedDestroy, HappensInTheFrameTheDelayRunsOut) {
    const DelayCase c = GetParam();
    eng::Ref<eng::GameObject> o(makeObject("o"));
    world.destroy(*o, c.delay);
    stepFrames(c.framesAlive);
    // An assertion, because with a dead handle find() and get() could both give null and the next
    // check would pass for nothing.
    ASSERT_TRUE(o);
    EXPECT_EQ(world.find("o"), o.get()); // not pending while the delay runs
    stepFrames(1);
    EXPECT_FALSE(o);
}

// The delays end right on a frame boundary, where rounding counts: 120 steps of 1/60 may add up to
// slightly less than 2.0, yet the object has to go in the 120th frame.
INSTANTIATE_TEST_SUITE_P(Delays, CoreDelayedDestroy,
                         ::testing::Values(DelayCase{1.0 / 60.0, 0}, DelayCase{0.25, 14},
                                           DelayCase{0.5, 29}, DelayCase{1.5, 89},
                                           DelayCase{2.0, 119}));

TEST_F(CoreDestroy, DelayedDestroyWaitsOutAPause) {
    eng::Ref<eng::GameObject> o(makeObject("o"));
    eng::Ref<eng::Component> p(addProbe(makeObject("p"), "p"));
    world.destroy(*o, 0.5);
    world.destroy(*p, 0.5);
    world.setTimeScale(0.0f);
    // Ten times the delay passes while the time scale is zero, and none of it may count. The half
    // second after the pause then has to be enough on its own.
    stepSeconds(5.0);
    EXPECT_TRUE(o);
    EXPECT_TRUE(p);
    world.setTimeScale(1.0f);
    stepSeconds(0.5);
    EXPECT_FALSE(o);
    EXPECT_FALSE(p);
}

TEST_F(CoreDestroy, SceneObjectsGoAtOnceAndPersistentTreesStay) {
    Probe& keeper = probeObject("keeper");
    Probe& keeperChild = probeObject("keeperChild", &keeper.gameObject());
    Probe& scenery = probeObject("scenery");
    eng::Ref<eng::GameObject> sceneChild(
        probeObject("sceneChild", &scenery.gameObject()).gameObject());
    world.dontDestroyOnLoad(keeperChild.gameObject()); // marks the whole tree
    journal.clear();

    // No frame is stepped between this call and the checks, so the handles, the count and the
    // hooks must all be settled when it returns.
    world.destroySceneObjects();

    EXPECT_FALSE(sceneChild);
    EXPECT_TRUE(world.isPersistent(keeper.gameObject()));
    EXPECT_EQ(world.find("/keeper/keeperChild"), &keeperChild.gameObject());
    EXPECT_EQ(world.liveObjectCount(), 2u);
    EXPECT_EQ(journal, (Journal{"scenery.onDisable", "scenery.onDestroy", "sceneChild.onDisable",
                                "sceneChild.onDestroy"}));
    stepFrames(1);
    EXPECT_EQ(count("keeper.update"), 1);
}

} // namespace

// A component with no per-frame hooks: the frame loop drops it from its lists after one call.
struct Quiet : eng::Component {};

std::string crowdName(int i) {
    // Room enough for the letter, the longest int with its sign (11 characters) and the closing
    // zero.
    char name[16];
    std::snprintf(name, sizeof name, "p%d", i);
    return name;
}

TEST_F(CoreDestroy, ACrowdThinnedFrameByFrameKeepsItsOrderAndItsObjects) {
    constexpr int kCrowd = 200;
    std::vector<eng::GameObject*> crowd;
    for (int i = 0; i < kCrowd; ++i) {
        Probe& p = probeObject(crowdName(i));
        p.gameObject().addComponent<Quiet>();
        crowd.push_back(&p.gameObject());
    }
    // A few at a time (found among many), then a crowd at once; some by another's hook, in the
    // middle of the walk over the list.
    const std::vector<std::vector<int>> goneEachFrame = {{5}, {0, 199}, {17, 18, 19}, {}, {42}, [] {
                                                             std::vector<int> many;
                                                             for (int i = 60; i < 150; ++i)
                                                                 many.push_back(i);
                                                             return many;
                                                         }()};
    std::vector<bool> gone(kCrowd, false);
    // Index 1 is in none of the batches, so this probe lives through the whole test. It was added
    // before Quiet, hence the first component.
    auto* firstUpdater = dynamic_cast<Probe*>(crowd[1]->components()[0].get());
    for (const std::vector<int>& frame : goneEachFrame) {
        SCOPED_TRACE(frame.size());
        firstUpdater->actions["update"] = [&](Probe&) {
            for (int i : frame)
                world.destroy(*crowd[static_cast<std::size_t>(i)]);
        };
        stepFrames(1);
        for (int i : frame)
            gone[static_cast<std::size_t>(i)] = true;
        journal.clear();
        stepFrames(1);
        // The expected list is built in order of creation. Comparing it whole catches a survivor
        // that is skipped, updated twice or moved out of its place.
        Journal updates, expected;
        for (const std::string& e : journal)
            if (e.ends_with(".update"))
                updates.push_back(e);
        std::size_t alive = 0;
        for (int i = 0; i < kCrowd; ++i) {
            const std::string name = crowdName(i);
            if (gone[static_cast<std::size_t>(i)]) {
                EXPECT_EQ(world.find(name), nullptr) << name;
                continue;
            }
            ++alive;
            std::string entry = name;
            entry += ".update";
            expected.push_back(entry);
            EXPECT_EQ(world.find(name), crowd[static_cast<std::size_t>(i)]) << name;
        }
        EXPECT_EQ(updates, expected);
        EXPECT_EQ(world.liveObjectCount(), alive);
        firstUpdater->actions.erase("update");
    }
}
