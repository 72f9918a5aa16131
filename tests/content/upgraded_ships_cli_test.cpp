// Ships with every attribute at its last level win the first level, and the level waits for
// the whole schedule: a strong ship cannot end it before its last enemy has come.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/backend/sqlite/sqlite_store.hpp"
#include "run/ship_tables.hpp"
#include "run/store_keys.hpp"
#include "support/ruvu_process.hpp"

namespace {

class UpgradedShip : public RuvuStoreFixture, public testing::WithParamInterface<int> {
protected:
    UpgradedShip()
        : RuvuStoreFixture("ruvu-upgraded-") {}
};

TEST_P(UpgradedShip, WinsLevel01WithEveryEnemyOfTheScheduleSpawned) {
    const int ship = GetParam();
    {
        auto prefs = eng::SqliteStore::open(store);
        prefs->setInt(keys::shipThrusterLevel(ship), ships::maxLevel);
        prefs->setInt(keys::shipAttackSpeedLevel(ship), ships::maxLevel);
        prefs->setInt(keys::shipAttackPowerLevel(ship), ships::maxLevel);
        prefs->setInt(keys::shipHullLevel(ship), ships::maxLevel);
    }
    const RuvuRun r = runRuvu("--headless --autoplay --scene Level01 --ship " +
                              std::to_string(ship) + " --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    const auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["outcome"], "victory") << r.out;
    EXPECT_GT(summary["enemiesScheduled"].get<int>(), 30);
    EXPECT_EQ(summary["enemiesSpawned"], summary["enemiesScheduled"]) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Ships, UpgradedShip, testing::Range(0, ships::shipCount));

} // namespace
