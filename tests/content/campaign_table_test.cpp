// The campaign table: chapters, finales and unlock keys read from data/levels.json, and the
// data check's proof that wins on Normal from a new store reach every level, difficulty and song.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "content/data/data_check.hpp"
#include "content/data/data_files.hpp"
#include "content/levels/level_table.hpp"
#include "content/menu/jukebox_section.hpp"
#include "support/data_copy.hpp"

namespace {

using content::levels::LevelTable;
using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Parsed afresh from the source tree on each call, so a test can damage its copy without touching
// the file or another case.
json shippedTable() {
    return json::parse(
        ruvu_test::readText(std::filesystem::path(RUVU_SOURCE_DIR) / "data" / "levels.json"));
}

// Goes back through text, so an edited table takes the same parsing path as one read from a file.
LevelTable read(const json& table, eng::data::Problems& problems) {
    return content::levels::readLevelTable(table.dump(), "", problems);
}

// Returns a reference into the given table, so writing through it edits that table. An unknown
// name throws, since a silent miss would leave the table undamaged and the test checking nothing.
json& row(json& table, const std::string& name) {
    for (json& r : table["levels"])
        if (r["name"] == name)
            return r;
    throw std::runtime_error("no row " + name);
}

TEST(CampaignTable, TheShippedCampaignReachesEveryLevelKeyAndSong) {
    eng::data::Problems problems;
    const LevelTable table = read(shippedTable(), problems);
    EXPECT_THAT(problems.lines, IsEmpty());
    const run::Campaign& c = table.campaign;
    ASSERT_EQ(c.chapters.size(), 3u);
    EXPECT_EQ(c.chapters[1].english, "Chapter 2");
    EXPECT_EQ(c.chapters[1].french, "Chapitre 2");
    EXPECT_EQ(c.chapters[1].listedBy, "Level08");
    EXPECT_EQ(c.chapters[2].listedBy, "Level17");
    // With a count of 7, place 7 is the finale and is not part of the count; place 8 is past the
    // end and gives an empty name instead of failing.
    EXPECT_EQ(c.chapters[0].count(), 7);
    EXPECT_EQ(c.chapters[0].at(7), "Level08") << "the finale sits past the last level";
    EXPECT_EQ(c.chapters[0].at(8), "");
    // A finale's win opens the next chapter's first level beside its listing key.
    EXPECT_THAT(c.unlocksOf("Level16"), ElementsAre("Level21", "Level17"));

    // Follows the wins from a new store. Levels are asked about with `canSelect`, while Level17 is
    // asked about with `has`, because here it matters as the key that lists the third chapter.
    const run::Reach reach = run::reachFromNewStore(c);
    for (const std::string& level : c.levels())
        EXPECT_TRUE(reach.canSelect(level)) << level;
    EXPECT_TRUE(reach.has("Level17"));
    eng::data::Problems songProblems;
    // The last argument, the kills on offer, is left empty: this checks keys and songs, not star
    // quotas.
    EXPECT_THAT(content::campaignFaults(table, content::menu::readSongs(songProblems), {}),
                IsEmpty());
}

// One damage each, and the key it leaves shut named in a fault.
TEST(CampaignTable, ABrokenCopyNamesTheKeyNothingReaches) {
    // `edit` gets both tables, and each case damages just one of them. The lambdas capture
    // nothing, which lets them convert to a plain function pointer. `fault` is matched as part of
    // a message.
    struct Case {
        const char* name;
        void (*edit)(json& table, json& songs);
        const char* fault;
    };
    const Case cases[] = {
        {"a finale that no longer opens the next chapter",
         [](json& t, json&) {
             // Level16's win normally writes both Level21 and Level17. After these two edits it
             // writes Level17 alone, so the third chapter is still listed but its first level has
             // lost its key.
             row(t, "Level16").erase("alsoUnlocks");
             row(t, "Level16")["nextLevel"] = "Level17";
         },
         "Level21 can never be chosen from a new store: it is unlocked by \"Level21\", which no "
         "level's win writes"},
        {"a row removed",
         [](json& t, json&) {
             // Level14's key is written by the win on Level13, so removing that row leaves Level14
             // in the table with nothing to open it.
             auto& rows = t["levels"];
             rows.erase(std::find_if(rows.begin(), rows.end(),
                                     [](const json& r) { return r["name"] == "Level13"; }));
         },
         "Level14 can never be chosen from a new store: it is unlocked by \"Level14\", which no "
         "level's win writes"},
        {"a song keyed on a level nothing unlocks",
         [](json&, json& s) { s["songs"][9]["unlockedBy"] = "Level27"; },
         "Song9.ogg is unlocked by \"Level27\", which no level's win writes: it would stay "
         "locked"},
        {"a chapter listed by a key nothing writes",
         [](json& t, json&) { t["campaign"]["chapters"][2]["listedBy"] = "Level18"; },
         "chapter 3 is listed by \"Level18\", which no level's win writes: it is never listed"},
        {"a row outside every chapter",
         [](json& t, json&) { t["campaign"]["chapters"][1]["levels"].erase(4); },
         "Level15 is no place of the campaign"},
    };
    // Both tables are loaded again for each case, so one case's damage cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json table = shippedTable();
        json songs = json::parse(
            ruvu_test::readText(std::filesystem::path(RUVU_SOURCE_DIR) / "data" / "songs.json"));
        // The damage is done to the JSON before the readers see it, as if the data files
        // themselves were wrong.
        c.edit(table, songs);
        eng::data::Problems problems;
        // This local hides the `read` helper above, hence the full call.
        const LevelTable read = content::levels::readLevelTable(table.dump(), "", problems);
        const auto list = content::menu::readSongs(songs.dump(), "songs.json", problems);
        const std::vector<std::string> faults = content::campaignFaults(read, list, {});
        // One damage may bring further faults with it, so the named one only has to be among them.
        EXPECT_THAT(faults, testing::Contains(HasSubstr(c.fault)));
    }
}

// The next difficulty opens at the three-star quota below it: more than the waves offer keeps
// it shut.
TEST(CampaignTable, AThreeStarQuotaAboveWhatTheWavesOfferKeepsTheNextDifficultyShut) {
    json table = shippedTable();
    // The third number is the three-star quota, so Level02 now asks for 90 kills on Hard.
    row(table, "Level02")["quotas"]["Hard"] = json::array({10, 20, 90});
    eng::data::Problems problems;
    const LevelTable read = content::levels::readLevelTable(table.dump(), "", problems);
    // Kills per level on Normal, Hard and Insane, in that order. Level01 offers 30 on Normal
    // against a quota of 112, which shuts its Hard; Level02 offers 80 on Hard against 90, which
    // shuts its Insane. Its 130 on Normal is enough, so its Hard brings no fault.
    const content::KillsOnOffer offer = {{"Level01", {30, 40, 50}}, {"Level02", {130, 80, 90}}};
    EXPECT_THAT(content::campaignFaults(read, {}, offer),
                ElementsAre(HasSubstr("Level01's Hard is never earned: its Normal three-star "
                                      "quota 112 is more than the 30 kills its waves offer"),
                            HasSubstr("Level02's Insane is never earned: its Hard three-star "
                                      "quota 90 is more than the 80 kills its waves offer")));
}

// A table without a campaign block still makes one: each row's chapter, in table order.
TEST(CampaignTable, WithoutACampaignBlockEachRowsChapterIsTaken) {
    eng::data::Problems problems;
    // Level01 names Level11 as its next level, and that is the only thing that opens the second
    // chapter. Level11 names none, which the reader accepts for a last level.
    const LevelTable t = content::levels::readLevelTable(R"({"levels": [
        {"name": "Level01", "chapter": 0, "number": 1, "waveFile": "w.json", "nextLevel": "Level11",
         "quotas": {"Normal": [1, 2, 3], "Hard": [1, 2, 3], "Insane": [1, 2, 3]}},
        {"name": "Level11", "chapter": 1, "number": 1, "waveFile": "w.json",
         "quotas": {"Normal": [1, 2, 3], "Hard": [1, 2, 3], "Insane": [1, 2, 3]}}]})",
                                                         "", problems);
    EXPECT_THAT(problems.lines, IsEmpty());
    // The rows' chapter numbers 0 and 1 become two chapters, with Level11 alone in the second.
    ASSERT_EQ(t.campaign.chapters.size(), 2u);
    EXPECT_THAT(t.campaign.chapters[1].levels, ElementsAre("Level11"));
    EXPECT_THAT(content::campaignFaults(t, {}, {}), IsEmpty());
}

} // namespace
