// The data check of a hand-written wave list: an empty list never ends a level, and an entry
// past the end of the track it counts on only comes by game time; both are warnings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/levels/level_table.hpp"
#include "content/timeline/level_timeline.hpp"

namespace {

using testing::HasSubstr;

Wave at(float seconds, bool boss = false) {
    Wave w;
    w.enemyToSpawn = "DidaFighter";
    w.timeOfSpawn = seconds;
    w.isBoss = boss;
    w.isNormalEnemy = true;
    return w;
}

TEST(ScheduleWarnings, EmptyAndUnreachableListsAreNamed) {
    // The synthesised tracks: Level01 lasts 140.24 s, Boss 60 s.
    content::levels::LevelRow row;
    row.tracks.level = "Level01";
    row.tracks.boss = "Boss";
    struct Case {
        const char* label;
        std::vector<Wave> waves;
        const char* line; // nullptr: no warning
    };
    const Case cases[] = {
        {"empty", {}, "the wave list is empty"},
        {"within the track", {at(10), at(140)}, nullptr},
        {"past the level track", {at(10), at(150)}, "entry 1 (DidaFighter at 150"},
        {"within the boss track", {at(10, true), at(59)}, nullptr},
        {"past the boss track", {at(10, true), at(100)}, "past the end of Boss"},
    };
    for (const Case& c : cases) {
        WaveList list;
        list.wave = c.waves;
        const auto lines = content::timeline::scheduleWarnings(list, "waves/Test.json", row);
        if (c.line == nullptr) {
            EXPECT_TRUE(lines.empty()) << c.label << ": " << (lines.empty() ? "" : lines[0]);
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.label;
        EXPECT_THAT(lines[0], HasSubstr(c.line)) << c.label;
        EXPECT_THAT(lines[0], HasSubstr("waves/Test.json")) << c.label;
    }
}

} // namespace
