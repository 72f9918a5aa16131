// The shipped Level01 timeline on the synthesised track: it compiles cleanly, follows the music
// and leaves the row's kill quotas within reach.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>

#include "content/enemies/enemy_templates.hpp"
#include "content/levels/level_table.hpp"
#include "content/timeline/level_timeline.hpp"

namespace {

using testing::IsEmpty;

TEST(Level01Timeline, CompilesCleanlyFollowsTheMusicAndFitsTheQuotas) {
    eng::data::Problems problems;
    // Both readers add to the same problem list, so one check covers the enemy kinds and the level
    // table.
    const auto kinds = content::enemies::readEnemyKinds(problems);
    const content::levels::LevelTable table = content::levels::readLevelTable(problems);
    ASSERT_THAT(problems.lines, IsEmpty());
    const content::levels::LevelRow* shipped = table.find("Level01");
    ASSERT_NE(shipped, nullptr);
    // The row is copied because the table gives it out as const, and the timeline is set here
    // whichever source of waves the shipped row names.
    content::levels::LevelRow row = *shipped;
    row.timeline = "timelines/Level01.json";
    std::map<std::string, int, std::less<>> credit;
    for (const auto& k : kinds)
        credit[k.name] = k.figures.killCredit;
    const content::timeline::Compiled c = content::timeline::compileLevel(
        row, [&](std::string_view n) { return credit.find(n) != credit.end(); });
    EXPECT_THAT(c.errors, IsEmpty());
    EXPECT_THAT(c.warnings, IsEmpty());

    // Enemies a bar on Normal, by section.
    std::map<std::string, double> density;
    // A bar lasts 1.92 s, so the intro and the breakdown are 8 bars each and the two drops 16. An
    // enemy adds one bar divided by the section's length: 1/16 in a drop, 1/8 in the intro.
    // Sections of unequal length can then be compared.
    const std::map<std::string, std::pair<double, double>> sections = {{"intro", {0.0, 15.36}},
                                                                       {"drop1", {30.72, 61.44}},
                                                                       {"breakdown", {61.44, 76.8}},
                                                                       {"drop2", {92.16, 122.88}}};
    // A section includes its start and excludes its end, so an enemy at exactly 61.44 s counts for
    // the breakdown and not for the first drop.
    for (const Wave& w : c.waves.wave)
        for (const auto& [name, span] : sections)
            if (w.isNormalEnemy && w.timeOfSpawn >= static_cast<float>(span.first) &&
                w.timeOfSpawn < static_cast<float>(span.second))
                density[name] += 1.92 / (span.second - span.first);
    for (const char* drop : {"drop1", "drop2"}) {
        EXPECT_GT(density[drop], 1.5 * density["intro"]) << drop;
        EXPECT_GT(density[drop], 1.5 * density["breakdown"]) << drop;
    }

    for (int d = 0; d < 3; ++d) {
        int total = 0;
        // Difficulties add up: Hard also spawns the Normal enemies, and Insane spawns all three
        // sorts. The closing entry has no mark and adds 0.
        for (const Wave& w : c.waves.wave)
            total += credit[w.enemyToSpawn] *
                     (w.isNormalEnemy + (d >= 1 && w.isHardEnemy) + (d >= 2 && w.isInsaneEnemy));
        const auto& quotas = row.quotas[static_cast<std::size_t>(d)];
        // The divisions are on whole numbers: with a total of 101, one star may ask for at most
        // 50, and three stars for 75 to 90.
        EXPECT_LE(quotas[0], total / 2) << "one star on difficulty " << d;
        EXPECT_GE(quotas[2], total * 3 / 4) << "three stars on difficulty " << d;
        EXPECT_LE(quotas[2], total * 9 / 10) << "three stars on difficulty " << d;
    }
}

} // namespace
