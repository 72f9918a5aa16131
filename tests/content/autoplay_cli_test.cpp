// The autoplay bot through the ruvu binary.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/backend/sqlite/sqlite_store.hpp"
#include "support/ruvu_process.hpp"

namespace {

class Autoplay : public RuvuStoreFixture {
protected:
    Autoplay()
        : RuvuStoreFixture("ruvu-autoplay-") {}
};

TEST_F(Autoplay, PlaysTheWholeWaveScheduleOnTheChosenDifficulty) {
    // A ship that cannot die, so the whole schedule plays, and too slow to dodge every shot.
    {
        const auto prefs = eng::SqliteStore::open(store);
        prefs->setInt("_structure", 1000000);
        prefs->setFloat("_movement", 0.5f);
    }
    const RuvuRun r =
        runRuvu("--headless --autoplay --difficulty 1 --scene Level01 --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    const auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["scene"], "Level01");
    EXPECT_TRUE(summary["trackIsDone"].get<bool>());
    EXPECT_EQ(summary["currentWave"], summary["waveEntries"]);
    EXPECT_GT(summary["enemiesSpawned"].get<int>(), 0);
    EXPECT_EQ(summary["enemiesAlive"], 0);
    // Hard brings enemies that shoot back, and they hit.
    EXPECT_GT(summary["enemyShotsFired"].get<int>(), 0);
    EXPECT_GT(summary["shipDamageTaken"].get<int>(), 0);
    EXPECT_TRUE(summary["levelCompleted"].get<bool>());
    // The run ends with the level, well before the track does.
    EXPECT_LT(summary["gameTime"].get<double>(), 150.0);

    const auto stored = nlohmann::json::parse(runRuvu("--print-store --store " + store).out);
    EXPECT_EQ(stored["DifficultySelected"]["value"], 1);
}

TEST_F(Autoplay, DifficultyOutsideTheThreeIsRefused) {
    for (const char* bad : {"3", "-1", "hard", ""}) {
        const RuvuRun r =
            runRuvu(std::string("--headless --difficulty '") + bad + "' --store " + store);
        EXPECT_EQ(r.exitCode, 2) << bad;
    }
}

TEST_F(Autoplay, WithoutAutoplayTheLevelWaitsOnItsReadyPanel) {
    const RuvuRun r = runRuvu("--headless --scene Level01 --frames " +
                              std::to_string(kPastTheLoaderFrames) + " --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    const auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["enemiesSpawned"], 0);
    EXPECT_EQ(summary["currentWave"], 0);
}

} // namespace
