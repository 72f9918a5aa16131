// The autoplay bot through the ruvu binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/backend/sqlite/sqlite_store.hpp"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
};

Outcome ruvu(const std::string& args) {
    const std::string command = std::string(RUVU_BINARY) + " " + args + " 2>/dev/null";
    Outcome r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr)
        r.out += buf;
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class Autoplay : public testing::Test {
protected:
    Autoplay() {
        dir = std::filesystem::temp_directory_path() /
              ("ruvu-autoplay-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        store = (dir / "prefs.db").string();
    }
    ~Autoplay() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string store;
};

TEST_F(Autoplay, PlaysTheWholeWaveScheduleOnTheChosenDifficulty) {
    // A ship that cannot die, so the whole schedule plays.
    eng::SqliteStore::open(store)->setInt("_structure", 1000000);
    const Outcome r = ruvu("--headless --autoplay --difficulty 1 --scene Level01 --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    const auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["scene"], "Level01");
    EXPECT_TRUE(summary["trackIsDone"].get<bool>());
    EXPECT_EQ(summary["currentWave"], summary["waveEntries"]);
    EXPECT_GT(summary["enemiesSpawned"].get<int>(), 0);
    EXPECT_EQ(summary["enemiesAlive"], 0);
    EXPECT_TRUE(summary["levelCompleted"].get<bool>());
    // The run ends with the level, well before the track does.
    EXPECT_LT(summary["gameTime"].get<double>(), 150.0);

    const auto stored = nlohmann::json::parse(ruvu("--print-store --store " + store).out);
    EXPECT_EQ(stored["DifficultySelected"]["value"], 1);
}

TEST_F(Autoplay, HardSpawnsMoreThanNormal) {
    auto spawned = [this](int d) {
        const Outcome r = ruvu("--headless --autoplay --difficulty " + std::to_string(d) +
                               " --scene Level01 --store " + store);
        return nlohmann::json::parse(r.out)["enemiesSpawned"].get<int>();
    };
    EXPECT_LT(spawned(0), spawned(1));
}

TEST_F(Autoplay, DifficultyOutsideTheThreeIsRefused) {
    for (const char* bad : {"3", "-1", "hard", ""}) {
        const Outcome r =
            ruvu(std::string("--headless --difficulty '") + bad + "' --store " + store);
        EXPECT_EQ(r.exitCode, 2) << bad;
    }
}

TEST_F(Autoplay, WithoutAutoplayTheLevelWaitsOnItsReadyPanel) {
    const Outcome r = ruvu("--headless --scene Level01 --frames 120 --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    const auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["enemiesSpawned"], 0);
    EXPECT_EQ(summary["currentWave"], 0);
}

} // namespace
