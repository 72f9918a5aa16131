// `ruvu --check-data`, `--data` and `--list-scenes` on the shipped data and on a damaged copy.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/data_copy.hpp"
#include "support/ruvu_process.hpp"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

using ruvu_test::readText;

// Swaps the first occurrence of `from` and leaves later ones alone. The text must be there: if the
// shipped data stops containing it, the assertion fails here with the file's name and the file is
// left as it was. ASSERT_NE needs a void function and returns from this one only, not from the
// test that called it.
void replaceFirst(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readText(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the game's process is started to read it.
    std::ofstream(file, std::ios::trunc) << text;
}

class DataCheck : public RuvuStoreFixture {
protected:
    DataCheck()
        : RuvuStoreFixture("ruvu-data-check-") {}
    // A copy of the shipped data/ to damage.
    fs::path copyOfData(const std::string& name = "data") {
        // The name keeps copies apart when one test needs more than one; with the default, a
        // second call would aim at the same folder.
        const fs::path copy = dir / name;
        ruvu_test::copyShippedData(copy);
        return copy;
    }
};

TEST_F(DataCheck, TheShippedDataIsClean) {
    // No folder follows the flag, so the shipped data is checked. The whole output is parsed as
    // one JSON value, so a fault line before the summary would fail the test too.
    const RuvuRun r = runRuvu("--check-data");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const auto summary = nlohmann::json::parse(r.out);
    EXPECT_TRUE(summary["clean"].get<bool>());
    EXPECT_GE(summary["files"].get<int>(), 4);
}

TEST_F(DataCheck, AMisspeltKeyAndAnUnknownEnemyAreNamedWithTheirFiles) {
    const fs::path copy = copyOfData();
    replaceFirst(copy / "levels.json", "\"tracks\"", "\"tracs\"");
    replaceFirst(copy / "waves" / "Level01.json", "\"DidaRaider\"", "\"DidaRaidr\"");
    // The wave file is read only when a level names it.
    std::string table = readText(copy / "levels.json");
    // When the levels table does not name the wave file, its timeline entry is swapped for one
    // that does. Without this the misspelt enemy would sit in a file that is not read, and only
    // one fault would come.
    if (table.find("waves/Level01.json") == std::string::npos)
        replaceFirst(copy / "levels.json", "\"timeline\": \"timelines/Level01.json\"",
                     "\"waveFile\": \"waves/Level01.json\"");

    const std::string c = copy.string();
    const RuvuRun r = runRuvu("--data " + c + " --check-data " + c);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr(c + "/levels.json: levels[0].tracs: unknown key"));
    EXPECT_THAT(r.out, HasSubstr(c + "/waves/Level01.json"));
    EXPECT_THAT(r.out, HasSubstr("\"DidaRaidr\" names no enemy template"));
    // The summary follows the fault lines, so the last opening brace starts it. This holds while
    // the summary is a flat object; a nested one would make rfind land inside it.
    const std::string last = r.out.substr(r.out.rfind('{'));
    const auto summary = nlohmann::json::parse(last);
    EXPECT_FALSE(summary["clean"].get<bool>());
    // One fault for each damaged spot: neither may set off a second one.
    EXPECT_EQ(summary["faults"].get<int>(), 2) << r.out;
}

TEST_F(DataCheck, AnEnemyWhosePathTheLevelLacksIsNamedWithTheLevel) {
    const fs::path copy = copyOfData();
    // The new event goes to the head of the list, and its trailing comma joins it to the event
    // that was first. It makes Level01 spawn the swooper; the rename below then takes away the
    // path that enemy flies.
    replaceFirst(
        copy / "timelines" / "Level01.json", "\"events\": [",
        R"("events": [{"section": "intro", "bar": 1, "enemy": "DidaSwooperL", "from": 2},)");
    replaceFirst(copy / "level_defaults.json", "\"SwoopLeft\"", "\"SwoopLoft\"");
    const std::string c = copy.string();
    const RuvuRun r = runRuvu("--data " + c + " --check-data " + c);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("Level01 spawns DidaSwooperL, whose path \"SwoopLeft\" is not "
                                 "among the level's paths"));
}

TEST_F(DataCheck, AHintOrAnInterfaceTextWithoutItsFrenchIsNamed) {
    struct Case {
        const char* file;
        const char* french; // its French text, whose key is misspelt "fn"
        std::vector<std::string> named;
    };
    // Each case expects two lines from one misspelling: the key nobody knows, and the French text
    // that is now absent.
    const Case cases[] = {
        {"hints.json",
         "\": Mouvement\"",
         {"/hints.json: hints[0].title.fn: unknown key",
          "/hints.json: hints[0].title: needs both an \"en\" and an \"fr\" text; the hint is "
          "left out"}},
        {"texts.json",
         "\"Reprendre\"",
         {"/texts.json: texts.pause.resume.fn: unknown key",
          "/texts.json: texts.pause.resume: no \"fr\" text"}},
    };
    for (const Case& k : cases) {
        // The copy is named after the damaged file, so the first case reads
        // dir/hints.json/hints.json, where the first hints.json is a folder.
        const fs::path copy = copyOfData(k.file);
        // Key and text are searched for together, because "fr" alone would match the first entry
        // of the file, whichever that is.
        replaceFirst(copy / k.file, std::string("\"fr\": ") + k.french,
                     std::string("\"fn\": ") + k.french);
        const std::string c = copy.string();
        const RuvuRun r = runRuvu("--data " + c + " --check-data " + c);
        EXPECT_EQ(r.exitCode, 1) << r.out;
        for (const std::string& line : k.named)
            EXPECT_THAT(r.out, HasSubstr(c + line));
    }
}

TEST_F(DataCheck, TheGamePlaysFromADataFolderAndListsItsScenes) {
    const fs::path copy = copyOfData();
    // A second level that only this folder has, on the first level's waves and track.
    std::string table = readText(copy / "levels.json");
    // The last closing bracket is taken as the end of the level list. The inserted text starts
    // with a comma and so becomes the last level, which is why Level27 is expected at the back of
    // the scene list.
    const std::size_t end = table.rfind(']');
    table.insert(end, R"(, {"name": "Level27", "chapter": 2, "number": 7,
        "tracks": {"level": "Level01"}, "waveFile": "waves/Level01.json",
        "quotas": {"Normal": [1, 2, 3], "Hard": [1, 2, 3], "Insane": [1, 2, 3]}})");
    std::ofstream(copy / "levels.json", std::ios::trunc) << table;

    const RuvuRun listed = runRuvu("--data " + copy.string() + " --list-scenes");
    ASSERT_EQ(listed.exitCode, 0);
    const auto scenes = nlohmann::json::parse(listed.out);
    // Four scenes are checked by position and Level27 by being last, which makes five; the
    // assertion guards the indexing below.
    ASSERT_GE(scenes.size(), 5u);
    EXPECT_EQ(scenes[0], "Startup");
    EXPECT_EQ(scenes[1], "MainMenu");
    EXPECT_EQ(scenes[2], "Loader");
    EXPECT_EQ(scenes[3], "Level01");
    EXPECT_EQ(scenes.back(), "Level27");
    EXPECT_EQ(nlohmann::json::parse(runRuvu("--list-scenes").out)[3], "Level01");

    const RuvuRun run =
        runRuvu("--headless --data " + copy.string() + " --scene Level27 --frames " +
                std::to_string(kPastTheLoaderFrames) + " --store " + store);
    // Stops before the parse, since the output of a failed run need not be JSON.
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(nlohmann::json::parse(run.out)["scene"], "Level27");
}

} // namespace

namespace {

// The hangar's tables are read as strictly as the rest.
TEST_F(DataCheck, ADamagedShipTableIsNamed) {
    const fs::path copy = copyOfData();
    // The expected message shows that the first ship's code is fixed: another value is a fault,
    // not a new ship.
    replaceFirst(copy / "ships.json", "\"code\": \"sd\"", "\"code\": \"xx\"");
    const std::string c = copy.string();
    const RuvuRun r = runRuvu("--check-data " + c);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr(c + "/ships.json: ships[0].code: must be \"sd\""));
}

} // namespace
