// The hangar's ship tables as data/ships.json ships them, the run values they give a ship's
// attribute levels, and the file's strict reader.
#include <gmock/gmock.h>

#include <string>
#include <utility>

#include "content/ship_tables_file.hpp"
#include "platform/store/memory_store.hpp"
#include "run/ship_tables.hpp"
#include "run/store_keys.hpp"

namespace {

// The tests read the real game data through this, so a changed number in the file has to be
// changed in the expected values here too.
const ships::ShipTables& shipped() {
    return content::gameShips();
}

struct ShipCase {
    const char* name;
    int ship;
    int level; // all four attributes
    // In order: movement, attack speed, attack strength, hull and projectile speed. There are four
    // levels but five values, because the projectile speed goes by the damage level.
    ships::RunValues values;
};

class ShipAtLevel : public ::testing::TestWithParam<ShipCase> {};

TEST_P(ShipAtLevel, GivesItsTableValues) {
    const ShipCase& c = GetParam();
    const int l = c.level;
    // Whatever the previous ship left must not leak into this one.
    const ships::RunValues previous{99, 99, 99, 99, 99};
    EXPECT_EQ(ships::runValues(shipped(), c.ship, {l, l, l, l}, previous), c.values);
}

// Checks both ends of the five ships' tables; the levels between them are sampled in the next
// test. Ship 3 has a projectile speed of 0 at both ends.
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
    EXPECT_EQ(ships::runValues(shipped(), 2, {2, 3, 4, 5}),
              (ships::RunValues{8.84f, 0.3672f, 10, 57, 52.5f}));
    // The Raging Pony's damage stays 2 up to level 3.
    EXPECT_EQ(ships::runValues(shipped(), 4, {1, 1, 3, 1}).attackStrength, 2);
    // The first step up in this row, from 2 to 3.
    EXPECT_EQ(ships::runValues(shipped(), 4, {1, 1, 4, 1}).attackStrength, 3);
}

TEST(ShipTables, ALevelOutsideOneToFiveKeepsThatAttributesPreviousValue) {
    const ships::RunValues previous{1, 2, 3, 4, 5};
    // Three levels are out of range and only the hull's 1 is used, giving 21. The damage level -1
    // keeps two values, the strength 3 and the projectile speed 5.
    const ships::RunValues v = ships::runValues(shipped(), 2, {0, 6, -1, 1}, previous);
    EXPECT_EQ(v, (ships::RunValues{1, 2, 3, 21, 5}));
    // The nova ship never keeps a projectile speed, whatever its damage level.
    EXPECT_EQ(ships::runValues(shipped(), 3, {1, 1, 9, 1}, previous).velocity, 0.0f);
    // In the same call the strength does keep its previous 3, so the 0 above is special to the
    // projectile speed.
    EXPECT_EQ(ships::runValues(shipped(), 3, {1, 1, 9, 1}, previous).attackStrength, 3);
}

TEST(ShipTables, NoShipOutsideZeroToFour) {
    const ships::RunValues previous{1, 2, 3, 4, 5};
    for (int ship : {-1, 5}) {
        // An unknown ship has no table at all, so callers have to check for null before reading
        // from it.
        EXPECT_EQ(shipped().table(ship), nullptr) << ship;
        EXPECT_EQ(ships::runValues(shipped(), ship, {}, previous), previous) << ship;
    }
}

TEST(ShipTables, CodesAndNamesMatchTheStoredKeys) {
    // A ship's number is its place in the file as well as the input to keys::shipPrefix.
    // Reordering the file would pair a ship with the stored levels of another, such as
    // "_sdLevel_Hull" for ship 0.
    for (int ship = 0; ship < ships::shipCount; ++ship)
        EXPECT_EQ(shipped().table(ship)->code, keys::shipPrefix(ship)) << ship;
    EXPECT_EQ(shipped().table(2)->englishName, "Chariot of the Gods");
    EXPECT_EQ(shipped().table(4)->frenchName, "Poney Enragé");
}

// ------------------------------------------------------------ choosing a ship to fly

TEST(ShipTables, PriceOfTheNextLevel) {
    // The price is looked up by the level the ship has now: 466 leads from 1 to 2. Level 5 has no
    // next level and costs 0, as do levels outside the range.
    const std::pair<int, int> cases[] = {{1, 466}, {2, 1096}, {3, 1632}, {4, 2309},
                                         {5, 0},   {0, 0},    {6, 0}};
    for (const auto& [level, price] : cases)
        EXPECT_EQ(shipped().upgradePrice(level), price) << "level " << level;
}

TEST(FlyShip, AnEmptyStoreFliesTheShipAtLevelOne) {
    eng::MemoryStore store;
    ASSERT_TRUE(ships::flyShip(shipped(), store, 2));
    // The default of -1 tells a missing entry from ship 0.
    EXPECT_EQ(store.getInt(keys::character, -1), 2);
    // The same values as the ChariotOfTheGods1 case: attributes without a stored level count as
    // level 1.
    EXPECT_EQ(ships::storedRunValues(store), (ships::RunValues{8.05f, 0.5312f, 5, 21, 30.0f}));
    // Only the choice and the run values are written.
    EXPECT_EQ(store.entries().size(), 6u);
}

TEST(FlyShip, ReadsTheShipsStoredLevels) {
    eng::MemoryStore store;
    store.setInt("_sdLevel_ThrusterSpeed", 5);
    store.setInt("_sdLevel_Hull", 3);
    store.setInt("_scLevel_AttackPower", 5); // another ship's level
    ASSERT_TRUE(ships::flyShip(shipped(), store, 0));
    // Thruster level 5 gives 10.74 and hull level 3 gives 51; the rest is level 1. Taking the
    // other ship's damage level 5 by mistake would give 30 instead of 12.
    EXPECT_EQ(ships::storedRunValues(store), (ships::RunValues{10.74f, 1.0f, 12, 51, 22.0f}));
}

TEST(FlyShip, ASkippedLevelLeavesTheStoredRunValue) {
    eng::MemoryStore store;
    // Outside one to five, so the hull value from the store stays while the other attributes are
    // still taken from the table at level 1.
    store.setInt("_cpLevel_Hull", 7);
    store.setInt(keys::structure, 44);
    ASSERT_TRUE(ships::flyShip(shipped(), store, 4));
    EXPECT_EQ(store.getInt(keys::structure), 44);
    EXPECT_EQ(store.getInt(keys::attackStrength), 2);
}

TEST(FlyShip, AnUnknownShipWritesNothing) {
    eng::MemoryStore store;
    // The ship is checked before the first write, so a refused choice does not leave the store
    // with a new ship and old values.
    EXPECT_FALSE(ships::flyShip(shipped(), store, 5));
    EXPECT_TRUE(store.entries().empty());
}

} // namespace

namespace {

// Each fault is one line naming the file and key; what cannot be read stays 0.
TEST(ShipTablesFile, AFaultIsOneLineAndTheValueStaysZero) {
    // Correct apart from listing a single ship, which adds the one line that all cases share. The
    // cases below edit a copy of this text.
    const std::string good = R"({"upgradePrices": [1, 2, 3, 4], "ships": [
        {"code": "sd", "name": {"en": "A", "fr": "B"}, "movement": [1, 2, 3, 4, 5],
         "attackSpeed": [1, 2, 3, 4, 5], "attackStrength": [1, 2, 3, 4, 5],
         "velocity": [1, 2, 3, 4, 5], "hull": [1, 2, 3, 4, 5]}]})";
    struct Case {
        const char* from;
        const char* to;
        const char* fault;
        std::size_t lines; // with the one every case shares: a list of one ship
    };
    const Case cases[] = {
        {"", "", "ships.json: ships: must list the 5 ships, in the hangar's order", 1},
        {"\"sd\"", "\"sc\"", "ships.json: ships[0].code: must be \"sd\"", 2},
        {"\"hull\": [1, 2, 3, 4, 5]", "\"hull\": [1, 2]", "ships.json: ships[0].hull: must list 5",
         2},
        {"[1, 2, 3, 4]", "[1, 2]", "ships.json: upgradePrices: must list the 4 prices", 2},
        // Misspelt, it is unknown and the row it names is missing.
        {"\"velocity\"", "\"velocty\"", "ships.json: ships[0].velocty: unknown key", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        std::string text = good;
        // Replaces the first match only, so the text to find has to be exact: "[1, 2, 3, 4]" with
        // its closing bracket fits the price list but not the rows of five. If nothing matched,
        // replace would throw.
        if (*c.from != 0)
            text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        eng::data::Problems problems;
        const ships::ShipTables t = content::readShipTables(text, "ships.json", problems);
        // Compares a part of the line, so the wording after it may change without breaking the
        // test.
        EXPECT_THAT(problems.lines, testing::Contains(testing::HasSubstr(c.fault)));
        EXPECT_EQ(problems.lines.size(), c.lines) << testing::PrintToString(problems.lines);
        // Ship 1 is not in the text, yet its table is there and filled with zeros, so reading it
        // after a fault does not meet a null pointer.
        EXPECT_EQ(t.table(1)->hull[0], 0);
    }
}

} // namespace
