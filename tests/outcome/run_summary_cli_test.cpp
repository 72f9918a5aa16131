// Through the ruvu binary: the outcome of an autoplayed run and the ship chosen with --ship.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/backend/sqlite/sqlite_store.hpp"
#include "support/ruvu_process.hpp"

namespace {

// Each check goes through two processes: one run of the binary changes the store, and a second one
// prints it. What is compared has therefore really been saved.
class RunOutcome : public RuvuStoreFixture {
protected:
    RunOutcome()
        : RuvuStoreFixture("ruvu-outcome-") {}

    // Returns an object with one entry per key, the stored number under "value". Output that is
    // not JSON makes parse() throw, which fails the test.
    nlohmann::json printStore() {
        return nlohmann::json::parse(runRuvu("--print-store --store " + store).out);
    }
};

TEST_F(RunOutcome, AutoplaySummaryAgreesWithWhatTheRunStored) {
    const RuvuRun r = runRuvu("--headless --autoplay --ship 2 --scene Level01 --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    const auto summary = nlohmann::json::parse(r.out);
    // Asserted before it is read, because operator[] on a const json object is undefined for a key
    // that is absent.
    ASSERT_TRUE(summary.contains("outcome"));
    const std::string outcome = summary["outcome"];
    // Either outcome is accepted here. The test is about the summary and the store telling the
    // same story, and the expected records below depend on which outcome it was.
    ASSERT_TRUE(outcome == "victory" || outcome == "failure") << outcome;
    const int kills = summary["kills"];
    const float percent = summary["killPercentage"];
    EXPECT_GE(percent, 0.0f);
    EXPECT_LE(percent, 100.0f);
    EXPECT_GT(summary["time"].get<double>(), 0.0);
    EXPECT_LE(summary["time"].get<double>(), summary["gameTime"].get<double>());

    const auto stored = printStore();
    // The run's stones join the balance when the level closes with the program.
    EXPECT_EQ(stored["_count"]["value"], summary["stones"]);
    // Stays an empty object after a failure, so the comparison then demands that no record was
    // reported. A win on Normal brings exactly three.
    nlohmann::json expected = nlohmann::json::object();
    if (outcome == "victory")
        expected = {
            {"Level02", 1}, {"Level01_", kills}, {"Level01_BestScore", static_cast<int>(percent)}};
    EXPECT_EQ(summary["records"], expected);
    for (const auto& [key, value] : expected.items())
        EXPECT_EQ(stored[key]["value"], value) << key;

    // The stars the HUD lit are those the records give against the published quotas.
    int recordStars = 0;
    // Each quota reached adds 1, giving 0 to 3. The store began without a record, so the one read
    // here is this run's own kill count.
    if (outcome == "victory")
        for (const char* quota : {"Level01_NormalVC1S", "Level01_NormalVC2S", "Level01_NormalVC3S"})
            recordStars +=
                stored["Level01_"]["value"].get<int>() >= stored[quota]["value"].get<int>();
    ASSERT_TRUE(summary.contains("starsLit"));
    EXPECT_EQ(summary["starsLit"], recordStars);
    EXPECT_GE(recordStars, outcome == "victory" ? 1 : 0);
}

TEST_F(RunOutcome, ShipOptionStoresTheShipWithItsRunValuesAtItsStoredLevels) {
    // Seeded before the run, so that the structure of 27 checked below is worked out from hull
    // level 5. The other upgrades have no level stored.
    eng::SqliteStore::open(store)->setInt("_cpLevel_Hull", 5);
    ASSERT_EQ(runRuvu("--headless --ship 4 --frames 1 --store " + store).exitCode, 0);
    const auto stored = printStore();
    EXPECT_EQ(stored["_character"]["value"], 4);
    EXPECT_EQ(stored["_structure"]["value"], 27);
    EXPECT_EQ(stored["_attackStrength"]["value"], 2);
    // The float values are compared with a tolerance of a few units in the last place, as they
    // have been through the store and through JSON text.
    EXPECT_FLOAT_EQ(stored["_movement"]["value"].get<float>(), 10.74f);
    EXPECT_FLOAT_EQ(stored["_attackSpeed"]["value"].get<float>(), 0.5312f);
    EXPECT_FLOAT_EQ(stored["_velocity"]["value"].get<float>(), 30.0f);
}

TEST_F(RunOutcome, WithoutShipOptionNothingIsChosenForTheLevel) {
    ASSERT_EQ(runRuvu("--headless --scene Level01 --frames 1 --store " + store).exitCode, 0);
    const auto stored = printStore();
    // Neither the ship nor its run values may appear, so starting a level alone does not store a
    // default choice.
    EXPECT_FALSE(stored.contains("_character"));
    EXPECT_FALSE(stored.contains("_structure"));
}

TEST_F(RunOutcome, ShipOutsideTheFiveIsRefused) {
    // The valid ships are 0 to 4, so 5 and -1 lie just outside. "1.5" starts with a valid digit
    // and would pass as 1 if the rest were ignored. The quotes in the command keep the empty value
    // as an argument of its own.
    for (const char* bad : {"5", "-1", "two", "", "1.5"}) {
        const RuvuRun r =
            runRuvu(std::string("--headless --ship '") + bad + "' --store " + store, true);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.out.find("usage: ruvu"), std::string::npos) << bad;
    }
    // A refused option must stop the program before it writes anything to the store.
    EXPECT_EQ(printStore(), nlohmann::json::object());
}

} // namespace

namespace {

// The bot flies each ship at its first level through the whole of Level01.
class AutoplayedShip : public RunOutcome, public testing::WithParamInterface<int> {};

TEST_P(AutoplayedShip, WinsLevel01OnNormalAndUnlocksTheNextLevel) {
    const RuvuRun r = runRuvu("--headless --autoplay --ship " + std::to_string(GetParam()) +
                              " --scene Level01 --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    const auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["outcome"], "victory");
    EXPECT_GE(summary["kills"].get<int>(), 50) << "the one-star quota";
    EXPECT_GT(summary["stones"].get<int>(), 0);
    const auto stored = printStore();
    EXPECT_EQ(stored["Level02"]["value"], 1);
    // The store was empty, so any winning count becomes the record.
    EXPECT_EQ(stored["Level01_"]["value"], summary["kills"]);
    EXPECT_EQ(stored["_count"]["value"], summary["stones"]);
}

INSTANTIATE_TEST_SUITE_P(Ships, AutoplayedShip, testing::Values(0, 1, 2, 3, 4));

TEST_F(RunOutcome, ShipThatCannotSteerFallsShortAndStillCreditsItsStones) {
    // This run only chooses the ship and stores its values. The movement is then set to 0, and the
    // second run leaves out --ship because that option would store the ship's own movement again.
    ASSERT_EQ(runRuvu("--headless --ship 2 --frames 1 --store " + store).exitCode, 0);
    eng::SqliteStore::open(store)->setFloat("_movement", 0.0f);
    const auto summary = nlohmann::json::parse(
        runRuvu("--headless --autoplay --scene Level01 --store " + store).out);
    EXPECT_EQ(summary["outcome"], "failure");
    EXPECT_LT(summary["kills"].get<int>(), 50);
    EXPECT_GT(summary["stones"].get<int>(), 0);
    EXPECT_EQ(summary["records"], nlohmann::json::object());
    const auto stored = printStore();
    // Stones are credited whatever the outcome, while the unlock and the records need a win.
    EXPECT_EQ(stored["_count"]["value"], summary["stones"]);
    EXPECT_FALSE(stored.contains("Level02"));
}

// A first visit with no ship chosen: the default ship at its first upgrade levels can win.
TEST_F(RunOutcome, EmptyStoreWinsTheFirstLevel) {
    const auto summary = nlohmann::json::parse(
        runRuvu("--headless --autoplay --scene Level01 --store " + store).out);
    EXPECT_EQ(summary["outcome"], "victory");
    EXPECT_TRUE(summary["trackIsDone"].get<bool>());
}

} // namespace
