// The game on files that are not what they should be: a folder, a pipe or a device in place of a
// track, and data files nested too deep. Each gives one line and the level still ends.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/data_copy.hpp"
#include "support/not_a_file.hpp"
#include "support/ruvu_process.hpp"

namespace {

namespace fs = std::filesystem;

class HostileFiles : public RuvuStoreFixture {
protected:
    HostileFiles()
        : RuvuStoreFixture("ruvu-hostile-") {}

    RuvuRun flyLevel01(const std::string& extra = "") {
        return runRuvu(extra + " --headless --autoplay --scene Level01 --ship 2 --store " + store,
                       true);
    }
    // A new store for the next run: the file and what the store keeps beside it (its backup).
    void freshStore() {
        const std::string name = fs::path(store).filename().string();
        for (const auto& f : fs::directory_iterator(dir))
            if (f.path().filename().string().rfind(name, 0) == 0)
                fs::remove_all(f.path());
    }
    static nlohmann::json summary(const RuvuRun& r) {
        const auto at = r.out.rfind("\n{");
        return nlohmann::json::parse(at == std::string::npos ? r.out : r.out.substr(at + 1),
                                     nullptr, false);
    }
    static long warnings(const RuvuRun& r) {
        long n = 0;
        for (std::size_t at = r.out.find("warning: "); at != std::string::npos;
             at = r.out.find("warning: ", at + 1))
            ++n;
        return n;
    }
};

TEST_F(HostileFiles, AFolderAPipeOrADeviceForLevel01sTrackPlaysSilenceToTheEnd) {
    for (const ruvu_test::NotAFile& c : ruvu_test::kNotAFiles) {
        const fs::path audio = dir / "audio";
        fs::remove_all(audio);
        fs::create_directory(audio);
        for (const auto& f : fs::directory_iterator(RUVU_AUDIO_DIR))
            if (f.path().filename() != "Level01.ogg")
                fs::create_symlink(f.path(), audio / f.path().filename());
        c.make(audio / "Level01.ogg");
        freshStore();
        ::setenv("RUVU_AUDIO_DIR", audio.c_str(), 1);
        const RuvuRun r = flyLevel01();
        ::unsetenv("RUVU_AUDIO_DIR");
        EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.out;
        EXPECT_EQ(warnings(r), 1) << c.what << "\n" << r.out;
        EXPECT_THAT(r.out, testing::HasSubstr("Level01.ogg is not a file; playing silence"))
            << c.what;
        EXPECT_EQ(summary(r).value("levelCompleted", false), true) << c.what << "\n" << r.out;
    }
}

TEST_F(HostileFiles, DeepNestingAnywhereIsOneLineAndLevel01StillPlays) {
    const std::string deep = std::string(55000, '[') + std::string(55000, ']');
    for (const char* file :
         {"levels.json", "level_defaults.json", "enemies.json", "formations.json", "songs.json",
          "hints.json", "dialogs.json", "ships.json", "texts.json", "timelines/Level01.json",
          "waves/Level01.json"}) {
        const fs::path copy = dir / "data";
        fs::remove_all(copy);
        ruvu_test::copyShippedData(copy);
        std::ofstream(copy / file, std::ios::trunc) << deep;
        const RuvuRun check = runRuvu("--check-data " + copy.string());
        EXPECT_EQ(check.exitCode, 1) << file << "\n" << check.out;
        EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), 2) // the line, the summary
            << file << "\n"
            << check.out;
        EXPECT_THAT(check.out, testing::HasSubstr("nested deeper than 64 levels")) << file;
        freshStore();
        const RuvuRun play = flyLevel01("--data " + copy.string());
        EXPECT_EQ(summary(play).value("levelCompleted", false), true) << file << "\n" << play.out;
    }
}

TEST_F(HostileFiles, ADeepSectionsFileIsOneLineNamingWhatIsLost) {
    const fs::path audio = dir / "audio";
    fs::create_directory(audio);
    for (const auto& f : fs::directory_iterator(RUVU_AUDIO_DIR))
        if (f.path().filename() != "Level01.sections.json")
            fs::create_symlink(f.path(), audio / f.path().filename());
    std::ofstream(audio / "Level01.sections.json")
        << std::string(55000, '[') + std::string(55000, ']');
    ::setenv("RUVU_AUDIO_DIR", audio.c_str(), 1);
    const RuvuRun check = runRuvu("--check-data");
    const RuvuRun play = flyLevel01();
    ::unsetenv("RUVU_AUDIO_DIR");
    EXPECT_EQ(check.exitCode, 1) << check.out;
    // One line for the file; the campaign check adds that the stand-in's one enemy cannot meet
    // the level's quotas, which is true.
    EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), 3) << check.out;
    EXPECT_THAT(check.out, testing::HasSubstr("Level01's Hard is never earned"));
    EXPECT_THAT(check.out, testing::HasSubstr("Level01.sections.json, can't be read (nested "
                                              "deeper than 64 levels): no waves will come; one "
                                              "enemy comes at 130 s of game time"));
    // The level still ends, on game time, with one warning.
    EXPECT_EQ(warnings(play), 1) << play.out;
    EXPECT_EQ(summary(play).value("levelCompleted", false), true) << play.out;
}

TEST_F(HostileFiles, DataWarningsSayWhatIsWrongAndWhatFallsBack) {
    struct Case {
        const char* file;
        std::string text; // empty: the file is removed
        const char* line;
    };
    const Case cases[] = {
        {"enemies.json", "{}",
         "enemies.json holds no enemy kind; the game's built-in copy is used"},
        {"levels.json", "", "levels.json is missing; the game's built-in copy is used"},
        {"level_defaults.json", "[1", "level_defaults.json can't be read (parse error"},
        {"hints.json", R"({"hints": [], "hints": []})",
         "hints.json: holds the key \"hints\" twice in one object; the last one is used"},
        {"songs.json", "{\"a\": \"" + std::string(15 << 20, 'x'), "... (15728"},
        {"levels.json", "SELF", "names itself as its nextLevel"},
        // Every event naming a kind that does not exist: one line, the rest counted (and the
        // level that cannot end).
        {"timelines/Level01.json", "NOBODY", "left out (and 71 more like it)"},
    };
    for (const Case& c : cases) {
        const fs::path copy = dir / "data";
        fs::remove_all(copy);
        ruvu_test::copyShippedData(copy);
        if (c.text.empty()) {
            fs::remove(copy / c.file);
        } else if (c.text == "NOBODY") {
            auto timeline = nlohmann::json::parse(ruvu_test::readText(copy / c.file));
            for (auto& event : timeline["events"])
                event["enemy"] = "Nobody";
            std::ofstream(copy / c.file, std::ios::trunc) << timeline.dump();
        } else if (c.text == "SELF") {
            std::string text = ruvu_test::readText(copy / c.file);
            // The campaign's last level, which names no next one.
            const std::string last = "\"name\": \"Level26\"";
            ASSERT_NE(text.find(last), std::string::npos);
            text.replace(text.find(last), last.size(), last + ", \"nextLevel\": \"Level26\"");
            std::ofstream(copy / c.file, std::ios::trunc) << text;
        } else {
            std::ofstream(copy / c.file, std::ios::trunc) << c.text;
        }
        const RuvuRun check = runRuvu("--check-data " + copy.string());
        EXPECT_EQ(check.exitCode, 1) << c.file;
        // The faults and the summary; a timeline without enemies also cannot meet its quotas.
        const long lines = c.text == "NOBODY" ? 4 : 2;
        EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), lines) << c.file << "\n"
                                                                               << check.out;
        EXPECT_THAT(check.out, testing::HasSubstr(c.line)) << c.file;
        EXPECT_LT(check.out.size(), 1000u) << c.file;
    }
}

} // namespace
