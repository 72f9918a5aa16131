// `ruvu --compile-waves DIR` on a copy of the shipped data: the wave files it writes, and the
// exit code of a timeline with a refused event.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "enemies/wave_file.hpp"
#include "support/data_copy.hpp"
#include "support/ruvu_process.hpp"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

using ruvu_test::readText;

// Works on a private copy of the data, so tests can spoil a file freely. The paths are member
// initialisers built on the fixture's dir, which makes them ready before the constructor's body
// copies anything into them.
class CompileWaves : public RuvuStoreFixture {
protected:
    CompileWaves()
        : RuvuStoreFixture("ruvu-compile-waves-") {
        ruvu_test::copyShippedData(data);
        // Level01 takes its waves from its timeline, whatever the shipped row says.
        nlohmann::json table = nlohmann::json::parse(readText(data / "levels.json"));
        for (auto& row : table["levels"])
            if (row["name"] == "Level01") {
                row.erase("waveFile");
                row["timeline"] = "timelines/Level01.json";
            }
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the program is started to read it.
        std::ofstream(data / "levels.json", std::ios::trunc) << table.dump(2);
    }

    RuvuRun compile() {
        // The quotes keep a path with spaces together as one argument.
        return runRuvu("--data '" + data.string() + "' --compile-waves '" + out.string() + "'",
                       true);
    }

    fs::path data = dir / "data";
    fs::path out = dir / "waves";
};

TEST_F(CompileWaves, WritesEachTimelineAsAWaveFileTheSpawnerReadsCleanly) {
    const RuvuRun r = compile();
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string text = readText(out / "Level01.json");
    WaveFileCheck check;
    // Spawn points 0 to 6 are accepted when the written file is read back.
    check.spawnPointCount = 7;
    const WaveFileReading waves = readWaveFile(text, "Level01.json", check);
    EXPECT_THAT(waves.problems, testing::IsEmpty());
    ASSERT_GT(waves.list.wave.size(), 50u);
    // The closing entry is marked for no difficulty, so it spawns nothing and only marks the end
    // of the list.
    const Wave& close = waves.list.wave.back();
    EXPECT_FALSE(close.isNormalEnemy || close.isHardEnemy || close.isInsaneEnemy);
    EXPECT_THAT(r.out, HasSubstr("\"errors\":0"));
}

TEST_F(CompileWaves, ARefusedEventFailsWithALineNamingTheFileAndTheEvent) {
    nlohmann::json timeline = nlohmann::json::parse(readText(data / "timelines" / "Level01.json"));
    // Misspells the enemy of the fourth event; events are counted from 0 in the message.
    timeline["events"][3]["enemy"] = "DidaRaidr";
    std::ofstream(data / "timelines" / "Level01.json", std::ios::trunc) << timeline.dump(2);
    const RuvuRun r = compile();
    // One refused event is enough for a failing exit code, even though the message says that only
    // this event is left out.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.out, HasSubstr("timelines/Level01.json: events[3]: enemy \"DidaRaidr\" names no "
                                 "enemy template; the event is left out"));
}

} // namespace
