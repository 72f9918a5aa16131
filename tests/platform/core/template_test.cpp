/*
 * Builds a two-object template in a world and records, from inside awake(), what the component can
 * already see, so that the order of building, placing and awakening can be checked. The builder
 * sets ammo after addComponent and adds the barrel last, so an awake() that ran too early would
 * miss them. The tests vary the surroundings: a parent, an inactive parent, an enclosing build
 * scope and a lookup by name.
 */
#include <gtest/gtest.h>

#include "probe.hpp"

namespace {

// Notes where its object stood and what the builder set when it was awoken.
struct Turret : eng::Component {
    int ammo = 0;
    // The builder never sets -1, so this value means that awake() has not run.
    int ammoInAwake = -1;
    eng::Vec3 positionInAwake;
    bool childFoundInAwake = false;
    void awake() override {
        ammoInAwake = ammo;
        positionInAwake = transform().position();
        childFoundInAwake = transform().find("Barrel") != nullptr;
    }
};

eng::Template turretTemplate() {
    return {"Turret", [](eng::World& w) -> eng::GameObject& {
                eng::GameObject& root = w.createObject("Turret");
                root.addComponent<Turret>().ammo = 12; // set after addComponent
                w.createObject("Barrel", &root.transform()).transform().localPosition = {0, 1, 0};
                return root;
            }};
}

class CoreTemplate : public ProbeFixture {};

TEST_F(CoreTemplate, InstantiateAwakensTheWholeCopyWhereItWasPlaced) {
    eng::GameObject& base = makeObject("Base");
    // Base stands off the origin so that world and local placement differ: taken as local, {3, 4,
    // 5} would end at {13, 4, 5}.
    base.transform().setPosition({10, 0, 0});
    eng::GameObject& copy =
        world.instantiate(turretTemplate(), {3, 4, 5}, eng::Quat::identity(), &base.transform());
    const Turret& turret = *copy.getComponent<Turret>();
    EXPECT_EQ(turret.ammoInAwake, 12);
    EXPECT_TRUE(turret.childFoundInAwake);
    EXPECT_EQ(turret.positionInAwake, (eng::Vec3{3, 4, 5}));
    EXPECT_EQ(copy.transform().parent(), &base.transform());
    EXPECT_EQ(copy.transform().find("Barrel")->position(), (eng::Vec3{3, 5, 5}));
}

TEST_F(CoreTemplate, EachInstantiateMakesAnIndependentCopy) {
    const eng::Template t = turretTemplate();
    eng::GameObject& a = world.instantiate(t);
    eng::GameObject& b = world.instantiate(t);
    EXPECT_NE(&a, &b);
    a.getComponent<Turret>()->ammo = 0;
    EXPECT_EQ(b.getComponent<Turret>()->ammo, 12);
    world.destroy(a);
    // The count is taken after a frame, so the test does not need destroy() to remove the objects
    // at once.
    stepFrames(1);
    EXPECT_EQ(world.liveObjectCount(), 2u); // b and its barrel
}

TEST_F(CoreTemplate, UnderAnInactiveParentTheCopyWaitsToBeAwoken) {
    eng::GameObject& hangar = makeObject("Hangar");
    hangar.setActive(false);
    eng::GameObject& copy = world.instantiate(turretTemplate(), &hangar.transform());
    EXPECT_EQ(copy.getComponent<Turret>()->ammoInAwake, -1);
    hangar.setActive(true);
    EXPECT_EQ(copy.getComponent<Turret>()->ammoInAwake, 12);
}

TEST_F(CoreTemplate, InsideAnOuterBuildScopeAwakeWaitsForThatScope) {
    Turret* turret = nullptr;
    {
        eng::World::BuildScope scene(world);
        turret = world.instantiate(turretTemplate()).getComponent<Turret>();
        EXPECT_EQ(turret->ammoInAwake, -1);
        // Set after the builder's 12 but before the scope closes, so reading 30 shows that awake()
        // ran at the closing brace.
        turret->ammo = 30;
    }
    EXPECT_EQ(turret->ammoInAwake, 30);
}

TEST_F(CoreTemplate, ALibraryFindsTemplatesByName) {
    eng::TemplateLibrary& library = world.templates();
    library.add(turretTemplate());
    ASSERT_NE(library.find("Turret"), nullptr);
    EXPECT_EQ(library.find("Turret")->name, "Turret");
    EXPECT_EQ(library.find("Mine"), nullptr);
    EXPECT_NE(world.instantiate(*library.find("Turret")).getComponent<Turret>(), nullptr);
}

} // namespace
