// A run recorded with --record plays back with --replay to the same summary, with no bot and
// on the store it recorded; a level's best run is kept beside the store; a damaged replay or
// one of another build is one clear message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/time_source_process.hpp"
#include "platform/replay/replay.hpp"
#include "support/data_copy.hpp"
#include "support/ruvu_process.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using ruvu_test::lastLine;

// What the machine measured, not what the game did.
json played(json summary) {
    summary.erase("longestFrameMs");
    summary.erase("peakRssMb");
    return summary;
}

std::vector<char> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

class Replays : public RuvuStoreFixture {
protected:
    Replays()
        : RuvuStoreFixture("ruvu-replay-") {}

    // A recorded autoplay of Level01 on Normal: its summary, and its replay at `replay`.
    json record(const fs::path& replay) {
        const RuvuRun r = runRuvu("--headless --autoplay --scene Level01 --seed 5 --store " +
                                  store + " --record " + replay.string());
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return lastLine(r.out);
    }
};

struct Recorded {
    const char* name;
    const char* args; // the recorded run's, besides --store and --record
};

class ReplayOf : public Replays, public ::testing::WithParamInterface<Recorded> {};

TEST_P(ReplayOf, GivesTheRunsSummaryWithNoBotOnTheStoreItRecorded) {
    // The campaign asks a day of its own source, the same for the run and its replay.
    TimeSourceProcess source({"--date", "05-14-2024/10:30:00"});
    const std::string day = " --time-source " + source.url();
    const fs::path replay = dir / "run.ruvureplay";
    const RuvuRun run = runRuvu(std::string(GetParam().args) + day + " --store " + store +
                                " --record " + replay.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const fs::path elsewhere = dir / "untouched.db";
    const RuvuRun again =
        runRuvu("--headless --replay " + replay.string() + day + " --store " + elsewhere.string());
    ASSERT_EQ(again.exitCode, 0) << again.out;

    const json a = played(lastLine(run.out)), b = played(lastLine(again.out));
    ASSERT_TRUE(a.is_object()) << run.out;
    if (a.contains("levels")) {
        // The campaign bot's summary tells its levels; the replay, with no bot, the level it
        // is in.
        for (const char* key : {"scene", "frames", "gameTime", "liveObjects", "dailyReward"})
            EXPECT_EQ(b.value(key, json()), a.value(key, json())) << key;
        const json& level = a["levels"].back();
        EXPECT_EQ(b.value("kills", -1), level.value("kills", -2));
        EXPECT_EQ(b.value("stones", -1), level.value("stones", -2));
        EXPECT_EQ(b.value("outcome", ""), level.value("outcome", "?"));
    } else {
        EXPECT_EQ(b, a);
    }
    // The replay's store is the recorded one, in memory.
    EXPECT_FALSE(fs::exists(elsewhere));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReplayOf,
    ::testing::Values(
        // The bot taps GO and steers.
        Recorded{"Level01", "--headless --autoplay --scene Level01 --seed 5"},
        // It taps the power-up when crowded, and loses a ship.
        Recorded{"Level16Insane", "--headless --autoplay --scene Level16 --difficulty 2 --seed 3"},
        // The menu by taps, the daily reward's claim and a level, from the start-up scene.
        Recorded{"Campaign", "--headless --autoplay --campaign --seed 3 --frames 2500"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Replays, ALevelsBestRunIsKeptBesideTheStore) {
    const json run = record(dir / "run.ruvureplay");
    ASSERT_EQ(run.value("outcome", ""), "victory") << run;
    const fs::path best = dir / "replays" / "best" / "Level01-Normal.ruvureplay";
    ASSERT_TRUE(fs::exists(best));
    // It ends on the end screen the record was set on.
    const RuvuRun watched = runRuvu("--headless --replay " + best.string());
    ASSERT_EQ(watched.exitCode, 0) << watched.out;
    const json w = lastLine(watched.out);
    EXPECT_EQ(w.value("outcome", ""), "victory");
    EXPECT_EQ(w.value("kills", -1), run.value("kills", -2));
    EXPECT_EQ(w.value("stones", -1), run.value("stones", -2));
}

TEST_F(Replays, ADamagedOneOrOneOfAnotherBuildIsOneClearMessage) {
    const fs::path good = dir / "run.ruvureplay";
    record(good);
    const std::vector<char> bytes = bytesOf(good);
    ASSERT_GT(bytes.size(), 100u);
    const std::string build = eng::buildId();
    const auto buildAt = std::search(bytes.begin(), bytes.end(), build.begin(), build.end());
    ASSERT_NE(buildAt, bytes.end());

    struct Case {
        const char* name;
        std::vector<char> bytes;
        const char* says;
    };
    std::vector<Case> cases;
    std::vector<char> other = bytes;
    other[static_cast<std::size_t>(buildAt - bytes.begin())] ^= 1;
    cases.push_back({"another build", other, "another build"});
    std::vector<char> flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x10;
    cases.push_back({"a byte changed", flipped, "damaged"});
    cases.push_back({"cut short", std::vector<char>(bytes.begin(), bytes.end() - 40), "damaged"});
    cases.push_back({"not a replay", std::vector<char>{'{', '}', '\n'}, "not a replay"});
    for (const Case& c : cases) {
        const fs::path file = dir / "bad.ruvureplay";
        write(file, c.bytes);
        const RuvuRun r = runRuvu("--headless --replay " + file.string(), true);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find(file.string()), std::string::npos) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << ": " << r.out;
    }
}

} // namespace
