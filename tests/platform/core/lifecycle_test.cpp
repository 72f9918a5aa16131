/*
 * Checks the order in which components get their hooks, from awake to lateUpdate, and which
 * components a search by type returns. Probes write each hook as "label.hook" into one journal,
 * and the tests compare that journal with the exact sequence expected after building, stepping,
 * enabling or activating. Many tests clear the journal midway, so that only the hooks caused by
 * the last action are compared.
 */
#include <gtest/gtest.h>

#include "probe.hpp"

namespace {

class CoreLifecycle : public ProbeFixture {
protected:
    // Fixed steps would interleave with the hooks under test; these tests do not need them.
    CoreLifecycle() { world.time().fixedDeltaTime = 1000.0f; }
};

// Reads in awake what the builder set after addComponent.
struct Configured : eng::Component {
    int speed = 0;
    // Tells the failures apart: -1 means awake never ran, 0 that it ran before the builder set the
    // speed.
    int speedInAwake = -1;
    void awake() override { speedInAwake = speed; }
};

// Order follows creation, not the hierarchy: "a2" sits on the parent object but comes after "b" on
// the child, because it was added later. Each component gets awake and onEnable together before
// the next one's turn.
TEST_F(CoreLifecycle, BuildScopeAwakensInCreationOrderOnceTheBuilderIsDone) {
    Configured* configured = nullptr;
    {
        eng::World::BuildScope scope(world);
        Probe& a = probeObject("a");
        {
            eng::World::BuildScope inner(world); // only the outermost scope awakens
            probeObject("b", &a.gameObject());
        }
        addProbe(a.gameObject(), "a2");
        configured = &makeObject("ship").addComponent<Configured>();
        configured->speed = 7;
        // The inner scope has already closed here, and still nothing has awoken.
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (Journal{"a.awake", "a.onEnable", "b.awake", "b.onEnable", "a2.awake",
                                "a2.onEnable"}));
    EXPECT_EQ(configured->speedInAwake, 7);
}

TEST_F(CoreLifecycle, OutsideABuildScopeAddComponentAwakensAtOnce) {
    probeObject("a");
    EXPECT_EQ(journal, (Journal{"a.awake", "a.onEnable"}));
}

TEST_F(CoreLifecycle, StartRunsOnceBeforeTheFirstUpdate) {
    Probe& a = probeObject("a");
    a.actions["update"] = [this](Probe& self) {
        // Without this check a new probe would be added in each frame.
        if (world.time().frameCount == 2)
            addProbe(self.gameObject(), "late");
    };
    stepFrames(3);
    // In frame 3 "late.start" comes before "a.update": pending starts run ahead of the frame's
    // updates, even when the component stands later in the order.
    EXPECT_EQ(journal, (Journal{// made before the first frame
                                "a.awake", "a.onEnable",
                                // frame 1
                                "a.start", "a.update", "a.lateUpdate",
                                // frame 2: "late" is made during update; it starts next frame
                                "a.update", "late.awake", "late.onEnable", "a.lateUpdate",
                                // frame 3
                                "late.start", "a.update", "late.update", "a.lateUpdate",
                                "late.lateUpdate"}));
}

// Covers two ways of being inactive from the outset: switched off inside the build scope before
// awake could run, and created beneath a parent that is already off.
TEST_F(CoreLifecycle, InactiveObjectsAreAwokenWhenFirstActivated) {
    Probe* selfInactive = nullptr;
    {
        eng::World::BuildScope scope(world);
        selfInactive = &probeObject("self");
        selfInactive->gameObject().setActive(false);
    }
    eng::GameObject& parent = makeObject("parent");
    parent.setActive(false);
    probeObject("child", &parent);
    stepFrames(2);
    EXPECT_TRUE(journal.empty());

    selfInactive->gameObject().setActive(true);
    parent.setActive(true);
    // Awake and onEnable run inside setActive itself, with no frame stepped; start waits for the
    // next frame.
    EXPECT_EQ(journal, (Journal{"self.awake", "self.onEnable", "child.awake", "child.onEnable"}));
    journal.clear();
    stepFrames(1);
    EXPECT_EQ(lifecycle(), (Journal{"self.start", "child.start"}));
}

TEST_F(CoreLifecycle, DisabledComponentIsAwokenButNotEnabledStartedOrUpdated) {
    Probe* p = nullptr;
    {
        eng::World::BuildScope scope(world);
        p = &probeObject("a");
        // Must happen inside the scope; once it closes, the component would have been enabled
        // already.
        p->setEnabled(false);
    }
    stepFrames(2);
    EXPECT_EQ(journal, (Journal{"a.awake"}));

    journal.clear();
    p->setEnabled(true);
    stepFrames(1);
    EXPECT_EQ(journal, (Journal{"a.onEnable", "a.start", "a.update", "a.lateUpdate"}));
}

TEST_F(CoreLifecycle, DeactivationPausesUpdatesAndNeverRepeatsAwakeOrStart) {
    eng::GameObject& parent = makeObject("parent");
    probeObject("child", &parent);
    stepFrames(1);
    // Drops awake, onEnable and start, so a repeat of awake or start would stand out below.
    journal.clear();

    parent.setActive(false);
    stepFrames(2);
    parent.setActive(true);
    stepFrames(1);
    EXPECT_EQ(journal,
              (Journal{"child.onDisable", "child.onEnable", "child.update", "child.lateUpdate"}));
}

TEST_F(CoreLifecycle, ComponentAddedInOnEnableIsEnabledOnce) {
    Probe& host = probeObject("host");
    stepFrames(1);
    host.gameObject().setActive(false);
    // Set only after the first activation, so it runs once, while the object is in the middle of
    // being activated again. The component it adds must not be enabled a second time by that same
    // activation.
    host.actions["onEnable"] = [this](Probe& self) { addProbe(self.gameObject(), "extra"); };
    journal.clear();

    host.gameObject().setActive(true);
    EXPECT_EQ(journal, (Journal{"host.onEnable", "extra.awake", "extra.onEnable"}));
}

TEST_F(CoreLifecycle, OnlyEnabledComponentsOfActiveObjectsAreFoundByType) {
    Probe& active = probeObject("active");
    Probe& hidden = probeObject("hidden");
    hidden.gameObject().setActive(false);
    EXPECT_EQ(world.findObjectOfType<Probe>(), &active);
    EXPECT_EQ(world.findObjectsOfType<Probe>(), (std::vector<Probe*>{&active}));

    active.setEnabled(false);
    EXPECT_EQ(world.findObjectOfType<Probe>(), nullptr);
}

TEST_F(CoreLifecycle, FindObjectOfTypeLooksPastADisabledComponent) {
    eng::GameObject& o = makeObject("o");
    // The disabled probe comes first on the object, so a search that gave up after the first match
    // would return null.
    addProbe(o, "off").setEnabled(false);
    Probe& on = addProbe(o, "on");
    EXPECT_EQ(world.findObjectOfType<Probe>(), &on);
}

} // namespace
