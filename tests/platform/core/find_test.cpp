/*
 * Builds a small tree of objects, some of them inactive, and checks which ones the world returns
 * for a name, a path or a tag. The fixture keeps every object under its path, so at() supplies the
 * expected answer without using the lookup being tested. Pointers are compared, since several
 * objects share a name.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "support/scene_fixture.hpp"

namespace {

// Dock (inactive, tagged Player)   Ship (tagged Player)
//   Gun                              Gun
//                                    Shield (inactive)
//                                      Core
// Dock's tree is made first, so a lookup that ignores activity finds it first.
class CoreFind : public SceneFixture {
protected:
    // Parents are added before their children because at() throws for an unknown path.
    // Deactivation comes last and touches only Dock and Shield; Dock/Gun and Core are inactive
    // through their parents.
    CoreFind() {
        add("Dock", nullptr).setTag("Player");
        add("Dock/Gun", &at("Dock"));
        add("Ship", nullptr).setTag("Player");
        add("Ship/Gun", &at("Ship"));
        add("Ship/Shield", &at("Ship"));
        add("Ship/Shield/Core", &at("Ship/Shield"));
        at("Dock").setActive(false);
        at("Ship/Shield").setActive(false);
    }
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    // The map key keeps the "#1", which lets namesakes be told apart.
    eng::GameObject& add(const std::string& path, eng::GameObject* parent) {
        // "Bay#1" names a second object "Bay".
        std::string name = path.substr(path.rfind('/') + 1);
        name = name.substr(0, name.find('#'));
        return *(objects[path] = &makeObject(name, parent));
    }
    eng::GameObject& at(const std::string& path) { return *objects.at(path); }

    std::map<std::string, eng::GameObject*> objects;
};

struct FindCase {
    const char* query;
    const char* expected; // path in the fixture's scene, or nullptr
    friend void PrintTo(const FindCase& c, std::ostream* os) { *os << '"' << c.query << '"'; }
};

class CoreFindCases : public CoreFind, public ::testing::WithParamInterface<FindCase> {};

TEST_P(CoreFindCases, SeesActiveObjectsOnly) {
    const FindCase c = GetParam();
    EXPECT_EQ(world.find(c.query), c.expected ? &at(c.expected) : nullptr) << c.query;
}

// A leading slash ties the path to a root object: "Gun" finds the Ship's gun at any depth, "/Gun"
// finds nothing because no root has that name. The Dock's gun is passed over although it was made
// first.
INSTANTIATE_TEST_SUITE_P(
    Queries, CoreFindCases,
    ::testing::Values(FindCase{"Ship", "Ship"}, FindCase{"/Ship", "Ship"},
                      FindCase{"Gun", "Ship/Gun"}, FindCase{"Ship/Gun", "Ship/Gun"},
                      FindCase{"/Ship/Gun", "Ship/Gun"}, FindCase{"/Gun", nullptr},
                      FindCase{"Dock", nullptr}, FindCase{"/Dock/Gun", nullptr},
                      FindCase{"Shield", nullptr}, FindCase{"Ship/Shield/Core", nullptr},
                      FindCase{"Core", nullptr}, FindCase{"Ship/Missing", nullptr},
                      FindCase{"Missing", nullptr}, FindCase{"", nullptr}));

TEST_F(CoreFind, TagsSeeActiveObjectsOnly) {
    EXPECT_EQ(world.findWithTag("Player"), &at("Ship"));
    EXPECT_EQ(world.findAllWithTag("Player"), (std::vector<eng::GameObject*>{&at("Ship")}));
    EXPECT_EQ(world.findWithTag("Enemy"), nullptr);

    // Once active, Dock is listed ahead of Ship, in the order they were made.
    at("Dock").setActive(true);
    EXPECT_EQ(world.findAllWithTag("Player"),
              (std::vector<eng::GameObject*>{&at("Dock"), &at("Ship")}));
}

TEST_F(CoreFind, ReactivatedObjectsAreFoundAgain) {
    // Core was never switched off itself, so activating its parent is enough to find it.
    at("Ship/Shield").setActive(true);
    EXPECT_EQ(world.find("Core"), &at("Ship/Shield/Core"));
    EXPECT_EQ(world.find("/Ship/Shield/Core"), &at("Ship/Shield/Core"));
}

// Hangar (root)
//   Bay (inactive)    Bay             Bay
//     Door              (no Door)       Door
TEST_F(CoreFind, PathsLookPastNamesakesThatAreInactiveOrLeadNowhere) {
    add("Hangar", nullptr);
    add("Hangar/Bay#0", &at("Hangar"));
    add("Hangar/Bay#0/Door", &at("Hangar/Bay#0"));
    add("Hangar/Bay#1", &at("Hangar"));
    add("Hangar/Bay#2", &at("Hangar"));
    add("Hangar/Bay#2/Door", &at("Hangar/Bay#2"));
    at("Hangar/Bay#0").setActive(false);
    // The first Bay is inactive, so the second is the answer.
    EXPECT_EQ(world.find("Hangar/Bay"), &at("Hangar/Bay#1"));
    // The second Bay matches but has no Door, so the search has to go on to the third instead of
    // giving up there.
    EXPECT_EQ(world.find("/Hangar/Bay/Door"), &at("Hangar/Bay#2/Door"));
    // Without a leading slash a path may begin below the root.
    EXPECT_EQ(world.find("Bay/Door"), &at("Hangar/Bay#2/Door"));

    // A namesake waiting for its destruction is passed over as well.
    world.destroy(at("Hangar/Bay#1"));
    // No frame has been stepped yet, so the destroyed Bay still exists and is merely pending.
    EXPECT_EQ(world.find("Hangar/Bay"), &at("Hangar/Bay#2"));
    at("Hangar/Bay#2").setActive(false);
    // Now the three Bays are inactive, pending and inactive, and no way to a Door is left.
    EXPECT_EQ(world.find("Hangar/Bay/Door"), nullptr);
}

// Unlike find, this list includes the inactive Dock, and it leaves out the children.
TEST_F(CoreFind, RootObjectsListsTopLevelObjectsActiveOrNot) {
    EXPECT_EQ(world.rootObjects(), (std::vector<eng::GameObject*>{&at("Dock"), &at("Ship")}));
}

} // namespace
