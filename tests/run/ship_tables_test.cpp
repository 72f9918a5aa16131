// The hangar's fixed ship tables and the run values they give a ship's attribute levels.
#include <gmock/gmock.h>

#include <string>
#include <utility>

#include "platform/store/memory_store.hpp"
#include "run/ship_tables.hpp"
#include "run/store_keys.hpp"

namespace {

struct ShipCase {
    const char* name;
    int ship;
    int level; // all four attributes
    ships::RunValues values;
};

class ShipAtLevel : public ::testing::TestWithParam<ShipCase> {};

TEST_P(ShipAtLevel, GivesItsTableValues) {
    const ShipCase& c = GetParam();
    const int l = c.level;
    // Whatever the previous ship left must not leak into this one.
    const ships::RunValues previous{99, 99, 99, 99, 99};
    EXPECT_EQ(ships::runValues(c.ship, {l, l, l, l}, previous), c.values);
}

INSTANTIATE_TEST_SUITE_P(
    FirstAndLastLevels, ShipAtLevel,
    ::testing::Values(ShipCase{"HillsShatterer1", 0, 1, {5.36f, 1.0f, 12, 36, 22.0f}},
                      ShipCase{"HillsShatterer5", 0, 5, {10.74f, 0.7344f, 30, 77, 39.4f}},
                      ShipCase{"StrikingCarter1", 1, 1, {8.05f, 0.7344f, 10, 21, 60.0f}},
                      ShipCase{"StrikingCarter5", 1, 5, {12.08f, 0.1771f, 24, 57, 60.0f}},
                      ShipCase{"ChariotOfTheGods1", 2, 1, {8.05f, 0.5312f, 5, 21, 30.0f}},
                      ShipCase{"ChariotOfTheGods5", 2, 5, {12.08f, 0.1209f, 12, 57, 60.0f}},
                      ShipCase{"ScreamingDeath1", 3, 1, {4.1f, 0.8672f, 9, 39, 0.0f}},
                      ShipCase{"ScreamingDeath5", 3, 5, {7.69f, 0.5312f, 15, 100, 0.0f}},
                      ShipCase{"RagingPony1", 4, 1, {10.74f, 0.5312f, 2, 15, 30.0f}},
                      ShipCase{"RagingPony5", 4, 5, {16.1f, 0.125f, 3, 27, 60.0f}}),
    [](const ::testing::TestParamInfo<ShipCase>& p) { return p.param.name; });

TEST(ShipTables, EachAttributeFollowsItsOwnLevel) {
    // Thruster 2, fire rate 3, damage 4, hull 5 on the Chariot of the Gods.
    EXPECT_EQ(ships::runValues(2, {2, 3, 4, 5}), (ships::RunValues{8.84f, 0.3672f, 10, 57, 52.5f}));
    // The Raging Pony's damage stays 2 up to level 3.
    EXPECT_EQ(ships::runValues(4, {1, 1, 3, 1}).attackStrength, 2);
    EXPECT_EQ(ships::runValues(4, {1, 1, 4, 1}).attackStrength, 3);
}

TEST(ShipTables, ALevelOutsideOneToFiveKeepsThatAttributesPreviousValue) {
    const ships::RunValues previous{1, 2, 3, 4, 5};
    const ships::RunValues v = ships::runValues(2, {0, 6, -1, 1}, previous);
    EXPECT_EQ(v, (ships::RunValues{1, 2, 3, 21, 5}));
    // The nova ship never keeps a projectile speed, whatever its damage level.
    EXPECT_EQ(ships::runValues(3, {1, 1, 9, 1}, previous).velocity, 0.0f);
    EXPECT_EQ(ships::runValues(3, {1, 1, 9, 1}, previous).attackStrength, 3);
}

TEST(ShipTables, NoShipOutsideZeroToFour) {
    const ships::RunValues previous{1, 2, 3, 4, 5};
    for (int ship : {-1, 5}) {
        EXPECT_EQ(ships::table(ship), nullptr) << ship;
        EXPECT_EQ(ships::runValues(ship, {}, previous), previous) << ship;
    }
}

TEST(ShipTables, CodesAndNamesMatchTheStoredKeys) {
    for (int ship = 0; ship < ships::shipCount; ++ship)
        EXPECT_EQ(ships::table(ship)->code, keys::shipPrefix(ship)) << ship;
    EXPECT_EQ(ships::table(2)->englishName, "Chariot of the Gods");
    EXPECT_EQ(ships::table(4)->frenchName, "Poney Enragé");
}

// ------------------------------------------------------------ choosing a ship to fly

TEST(ShipTables, PriceOfTheNextLevel) {
    const std::pair<int, int> cases[] = {{1, 466}, {2, 1096}, {3, 1632}, {4, 2309},
                                         {5, 0},   {0, 0},    {6, 0}};
    for (const auto& [level, price] : cases)
        EXPECT_EQ(ships::upgradePrice(level), price) << "level " << level;
}

TEST(FlyShip, AnEmptyStoreFliesTheShipAtLevelOne) {
    eng::MemoryStore store;
    ASSERT_TRUE(ships::flyShip(store, 2));
    EXPECT_EQ(store.getInt(keys::character, -1), 2);
    EXPECT_EQ(ships::storedRunValues(store), (ships::RunValues{8.05f, 0.5312f, 5, 21, 30.0f}));
    // Only the choice and the run values are written.
    EXPECT_EQ(store.entries().size(), 6u);
}

TEST(FlyShip, ReadsTheShipsStoredLevels) {
    eng::MemoryStore store;
    store.setInt("_sdLevel_ThrusterSpeed", 5);
    store.setInt("_sdLevel_Hull", 3);
    store.setInt("_scLevel_AttackPower", 5); // another ship's level
    ASSERT_TRUE(ships::flyShip(store, 0));
    EXPECT_EQ(ships::storedRunValues(store), (ships::RunValues{10.74f, 1.0f, 12, 51, 22.0f}));
}

TEST(FlyShip, ASkippedLevelLeavesTheStoredRunValue) {
    eng::MemoryStore store;
    store.setInt("_cpLevel_Hull", 7);
    store.setInt(keys::structure, 44);
    ASSERT_TRUE(ships::flyShip(store, 4));
    EXPECT_EQ(store.getInt(keys::structure), 44);
    EXPECT_EQ(store.getInt(keys::attackStrength), 2);
}

TEST(FlyShip, AnUnknownShipWritesNothing) {
    eng::MemoryStore store;
    EXPECT_FALSE(ships::flyShip(store, 5));
    EXPECT_TRUE(store.entries().empty());
}

} // namespace
