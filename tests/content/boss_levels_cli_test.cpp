// The chapter finales end in their boss: a ship with every attribute at its last level beats it
// and wins the level, and the run's summary counts the boss.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/backend/sqlite/sqlite_store.hpp"
#include "run/ship_tables.hpp"
#include "run/store_keys.hpp"
#include "support/ruvu_process.hpp"

namespace {

// The scene name is the test parameter, so the one body below runs once for each finale in the
// list.
class BossFinale : public RuvuStoreFixture, public testing::WithParamInterface<const char*> {
protected:
    BossFinale()
        : RuvuStoreFixture("ruvu-finale-") {}
};

TEST_P(BossFinale, AnUpgradedShipBeatsTheBossAndWins) {
    // The same number picks the store keys and the `--ship` option; if they differed, the upgrades
    // would go to a ship that is not flown.
    constexpr int ship = 2;
    {
        // This scope ends before the game starts, so the handle is gone by the time the other
        // process opens the same store file.
        auto prefs = eng::SqliteStore::open(store);
        prefs->setInt(keys::shipThrusterLevel(ship), ships::maxLevel);
        prefs->setInt(keys::shipAttackSpeedLevel(ship), ships::maxLevel);
        prefs->setInt(keys::shipAttackPowerLevel(ship), ships::maxLevel);
        prefs->setInt(keys::shipHullLevel(ship), ships::maxLevel);
    }
    const RuvuRun r = runRuvu(std::string("--headless --autoplay --scene ") + GetParam() +
                              " --ship " + std::to_string(ship) + " --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    const auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["outcome"], "victory") << r.out;
    EXPECT_EQ(summary["bossesDefeated"], 1) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Levels, BossFinale, testing::Values("Level08", "Level16"));

class BossSummary : public RuvuStoreFixture {
protected:
    BossSummary()
        : RuvuStoreFixture("ruvu-no-boss-") {}
};

// Without `--autoplay` the level stays on its ready panel, so no boss can fall. The summary must
// still carry the count: a missing key would read as null, which is not equal to 0.
TEST_F(BossSummary, ALevelWithoutABossCountsNone) {
    const RuvuRun r = runRuvu("--headless --scene Level01 --frames " +
                              std::to_string(kPastTheLoaderFrames) + " --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["bossesDefeated"], 0) << r.out;
}

} // namespace
