/*
 * Checks the balance report's rules on hand-made results, without playing a level. The tests go
 * from the spending policy and the counting of wins and stars to the targets, the suggested quotas
 * and the finished tables and chart. The report tests start from smallReport, which meets every
 * target, and change single results, so that each expected text or number can be traced to one
 * change.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/balance_report.hpp"

namespace {

using balance::Attribute;
using balance::Outcome;
using balance::Report;
using balance::RunResult;

// One purchase round: levels and stones before, then levels, stones and number of levels bought
// after. In the level lists the second number is the attack speed and the third the attack power.
struct SpendCase {
    ships::AttributeLevels before;
    int balance;
    ships::AttributeLevels after;
    int left;
    std::size_t bought;
};

// The prices follow from the cases: 466 for a second level, 1096 for a third and 2309 for the
// fifth, which is the last. One stone short, 465, buys nothing. With 4 x 466 + 1096 + 5 stones,
// all four attributes reach level 2, then damage reaches 3 and 5 stones remain.
TEST(BalancePolicy, BuysTheCheapestNextLevelWhileTheBalancePays) {
    const SpendCase cases[] = {
        {{1, 1, 1, 1}, 465, {1, 1, 1, 1}, 465, 0},
        // Equal prices: damage first.
        {{1, 1, 1, 1}, 466, {1, 1, 2, 1}, 0, 1},
        {{1, 1, 1, 1}, 4 * 466, {2, 2, 2, 2}, 0, 4},
        // Every level 2 is cheaper than any level 3.
        {{1, 1, 1, 1}, 4 * 466 + 1096 + 5, {2, 2, 3, 2}, 5, 5},
        // Damage at the top: fire rate next.
        {{1, 1, 5, 1}, 466, {1, 2, 5, 1}, 0, 1},
        {{5, 5, 5, 4}, 10000, {5, 5, 5, 5}, 10000 - 2309, 1},
        {{5, 5, 5, 5}, 10000, {5, 5, 5, 5}, 10000, 0},
    };
    for (const SpendCase& c : cases) {
        // Working copies, because spendStones changes both the levels and the balance in place.
        ships::AttributeLevels levels = c.before;
        int balance = c.balance;
        const auto bought = balance::spendStones(levels, balance);
        const std::string at = std::to_string(c.balance);
        EXPECT_EQ(levels.thruster, c.after.thruster) << at;
        EXPECT_EQ(levels.attackSpeed, c.after.attackSpeed) << at;
        EXPECT_EQ(levels.attackPower, c.after.attackPower) << at;
        EXPECT_EQ(levels.hull, c.after.hull) << at;
        EXPECT_EQ(balance, c.left) << at;
        EXPECT_EQ(bought.size(), c.bought) << at;
    }
    // Four attributes at 5503 stones each make 22012, the total that the targets test measures
    // earnings against.
    EXPECT_EQ(balance::fullUpgradeCost(), 4 * (466 + 1096 + 1632 + 2309));
}

// Without a victory the stones are still reported as earned, but the balance stays at 300 and
// nothing is bought. With victories among the seeds, the first one counts and not the richest: 300
// + 200 = 500, less 466 for attack power, leaves 34.
TEST(BalancePolicy, TheFirstWonSeedIsCreditedBeforeSpending) {
    const RunResult lost{Outcome::Failure, 40, 900, 60.0f, 21, 0};
    const RunResult won{Outcome::Victory, 90, 200, 140.0f, 3, 0};
    const RunResult wonRicher{Outcome::Victory, 95, 800, 140.0f, 3, 0};
    balance::CampaignStep step;
    step.balanceBefore = 300;
    balance::Run normal{0, 0, 2, {}, {lost, lost}};
    // Fills in the step of the level just played and returns the step for the next one, so both
    // have to be checked.
    balance::CampaignStep next = balance::afterLevel(step, normal);
    EXPECT_FALSE(step.credited);
    EXPECT_EQ(step.stonesEarned, 900);
    EXPECT_EQ(next.balanceBefore, 300);
    EXPECT_EQ(next.upgrades.attackPower, 1);

    normal.results = {lost, won, wonRicher};
    next = balance::afterLevel(step, normal);
    EXPECT_TRUE(step.credited);
    EXPECT_EQ(step.stonesEarned, 200);
    // Stops the test here if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(step.bought.size(), 1u);
    EXPECT_EQ(step.bought[0].attribute, Attribute::AttackPower);
    EXPECT_EQ(next.upgrades.attackPower, 2);
    EXPECT_EQ(next.balanceBefore, 500 - 466);
}

TEST(BalanceRuns, AShipWinsWithHalfItsSeedsAndKeepsItsBestStars) {
    const std::array<int, 3> quotas = {10, 20, 30};
    // Its 40 kills lie above all three quotas, so the zero stars expected below come from the
    // defeat alone.
    const RunResult lost{Outcome::Failure, 40, 0, 0.0f, 0, 0};
    const RunResult oneStar{Outcome::Victory, 12, 0, 0.0f, 0, 0};
    const RunResult threeStars{Outcome::Victory, 31, 0, 0.0f, 0, 0};
    struct SeedCase {
        std::vector<RunResult> results;
        int won;
        bool mostly;
        int stars;
    };
    // Half is enough: one win of two counts as mostly won, one of three does not, and no seeds at
    // all count as not won. The stars are independent of that: a single win with 31 kills gives
    // three, even after two losses.
    for (const SeedCase& c :
         {SeedCase{{}, 0, false, 0}, SeedCase{{lost}, 0, false, 0},
          SeedCase{{lost, oneStar}, 1, true, 1}, SeedCase{{lost, lost, threeStars}, 1, false, 3},
          SeedCase{{oneStar, threeStars, lost}, 2, true, 3}}) {
        const balance::Run run{0, 0, 0, {}, c.results};
        EXPECT_EQ(balance::wonCount(run), c.won) << c.results.size();
        EXPECT_EQ(balance::winsMostly(run), c.mostly) << c.results.size();
        EXPECT_EQ(balance::bestStars(run, quotas), c.stars) << c.results.size();
    }
}

TEST(BalanceRuns, SummaryLinesAndStars) {
    RunResult r;
    ASSERT_TRUE(balance::parseSummary(
        R"({"scene":"Level01","outcome":"victory","kills":104,"stones":310,"time":140.25,)"
        R"("shipDamageTaken":7,"bossesDefeated":1})",
        r));
    EXPECT_EQ(r.outcome, Outcome::Victory);
    EXPECT_EQ(r.kills, 104);
    EXPECT_EQ(r.stones, 310);
    EXPECT_FLOAT_EQ(r.time, 140.25f);
    EXPECT_EQ(r.damageTaken, 7);
    EXPECT_EQ(r.bossesDefeated, 1);
    // An empty line, text that is not JSON and the summary of a scene without an outcome are all
    // refused, and a refusal must leave the result passed in as it was.
    for (const char* notALevel : {"", "not json", R"({"scene":"MainMenu","frames":3})"})
        EXPECT_FALSE(balance::parseSummary(notALevel, r)) << notALevel;
    EXPECT_EQ(r.kills, 104); // untouched

    const std::array<int, 3> quotas = {50, 80, 105};
    struct StarCase {
        Outcome outcome;
        int kills;
        int stars;
        int share;
    };
    // The share is measured against the third quota and rounded to the nearest per cent: 49 of 105
    // is 46.7, so 47. It ignores the outcome and may pass 100: a lost run with 200 kills has 190
    // per cent but no stars.
    for (const StarCase& c :
         {StarCase{Outcome::Victory, 49, 0, 47}, StarCase{Outcome::Victory, 50, 1, 48},
          StarCase{Outcome::Victory, 104, 2, 99}, StarCase{Outcome::Victory, 105, 3, 100},
          StarCase{Outcome::Failure, 200, 0, 190}}) {
        EXPECT_EQ(balance::starsOf({c.outcome, c.kills, 0, 0.0f, 0, 0}, quotas), c.stars)
            << c.kills;
        EXPECT_EQ(balance::quotaShare(c.kills, quotas), c.share) << c.kills;
    }
}

// Two chapter-1 levels (the second its finale) and one later level, every run won with three
// stars unless a test changes it.
Report smallReport() {
    Report report;
    // Each level holds its name, chapter, number and three quotas for each of the three
    // difficulties. Chapters count from 0, so Level11 belongs to the second.
    report.levels = {{"Level01", 0, 1, {{{10, 20, 30}, {10, 20, 30}, {10, 20, 30}}}},
                     {"Level08", 0, 8, {{{10, 20, 30}, {10, 20, 30}, {10, 20, 30}}}},
                     {"Level11", 1, 1, {{{10, 20, 30}, {10, 20, 30}, {10, 20, 30}}}}};
    // Sized before the loops, which write by index: level, difficulty and ship for the campaign,
    // level and ship for the baseline.
    report.campaign.resize(3);
    report.baseline.resize(3);
    for (int k = 0; k < 3; ++k)
        for (int s = 0; s < ships::shipCount; ++s) {
            const auto ks = static_cast<std::size_t>(k);
            const auto ss = static_cast<std::size_t>(s);
            // Exactly 30 kills meet the third quota, so one kill fewer loses a star. Three levels
            // at 3700 stones give each ship 11100, about half of the full upgrade cost of 22012.
            const RunResult good{Outcome::Victory, 30, 3700, 120.0f, k, 0};
            for (int d = 0; d < balance::kDifficulties; ++d)
                report.campaign[ks][static_cast<std::size_t>(d)][ss] = {
                    k, d, s, {2, 2, 2, 2}, {good}};
            report.baseline[ks][ss] = {k, 0, s, {}, {good}};
            report.steps[ss].push_back({0, {}, 3700, true, {}});
        }
    // The later level needs the upgrades: one ship loses it at level 1.
    report.baseline[2][4].results[0].outcome = Outcome::Failure;
    return report;
}

TEST(BalanceTargets, EachTargetNamesWhereItIsMissed) {
    Report report = smallReport();
    // The unchanged report has to meet every target first; otherwise a miss further down could not
    // be put down to the changes made there.
    for (const balance::Target& t : balance::checkTargets(report))
        EXPECT_TRUE(t.met) << t.title;

    report.baseline[1][3].results[0].outcome = Outcome::Failure;    // chapter 1 at level 1
    report.baseline[2][4].results[0].outcome = Outcome::Victory;    // no upgrades needed
    // With 29 of 30 kills the run is still won but has only two stars, so the note says both that
    // Hard is not opened and that the run was won.
    report.campaign[0][0][1].results[0].kills = 29;                 // Hard stays closed
    report.campaign[0][2][0].results[0].outcome = Outcome::Failure; // Level01 harder than
    report.campaign[0][2][1].results[0].outcome = Outcome::Failure; // its finale
    // Three steps of 1000 stones are 13.6 per cent of 22012, shown as 14.
    report.steps[2].assign(3, {0, {}, 1000, true, {}});             // 3000 of 22012
    const auto targets = balance::checkTargets(report);
    // The count must match before the loop, which uses the same index for the targets and the
    // expected notes.
    ASSERT_EQ(targets.size(), 5u);
    const std::vector<std::vector<std::string>> notes = {
        {"Level08: lost by 3 Screaming Death (won 0 of 1)"},
        {"Level11: every ship wins it at level 1, the upgrades are not needed"},
        {"Level01: Hard not opened by 1 Striking Carter (won 1 of 1)"},
        {"Level01 (2 of 15 lost) is harder than the finale Level08 (0 of 15 lost)"},
        {"2 Chariot of the Gods: 3000 (14 %)"},
    };
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_FALSE(targets[i].met) << targets[i].title;
        EXPECT_EQ(targets[i].notes, notes[i]) << targets[i].title;
    }
}

TEST(BalanceReport, SuggestedQuotasFollowTheKills) {
    Report report = smallReport(); // 30 kills a run
    report.campaign[0][1][3].results[0].kills = 41;
    report.campaign[0][2][4].results[0].kills = 20; // a weak ship lowers three stars
    report.baseline[2][0].results[0].kills = 52;    // a Normal run at level 1 counts for most
    // Only the campaign runs of this level lose their kills; its level 1 runs keep 30. Those count
    // towards Normal, so the all-zero case is checked on Insane.
    for (auto& difficulty : report.campaign[1])
        for (balance::Run& r : difficulty)
            r.results[0].kills = 0;
    for (balance::Run& r : report.campaign[2][1])
        r.results[0].kills = 41;
    const auto q = balance::suggestedQuotas(report);
    ASSERT_EQ(q.size(), 3u);
    // With 30 kills everywhere, 27 is nine tenths, 12 is two fifths, and 20 is their midpoint of
    // 19.5 rounded up.
    EXPECT_EQ(q[0][0], (std::array<int, 3>{12, 20, 27})); // three stars at most nine tenths
    // The best ship's 41 kills set the first star at 16, while the other ships' 30 set the third;
    // 23 lies halfway.
    EXPECT_EQ(q[0][1], (std::array<int, 3>{16, 23, 30}));
    EXPECT_EQ(q[0][2], (std::array<int, 3>{12, 16, 20}));
    // Without any kills the quotas stop at 1 rather than 0.
    EXPECT_EQ(q[1][2], (std::array<int, 3>{1, 1, 1}));
    // Three fifths of 52 is 31.2, so the third star is 31, although the other ships made only 30
    // kills.
    EXPECT_EQ(q[2][0], (std::array<int, 3>{21, 26, 31})); // and at least three fifths
    EXPECT_EQ(q[2][1], (std::array<int, 3>{16, 26, 36})); // nine tenths of 41, rounded down
}

TEST(BalanceReport, TablesAndChartShowEveryRun) {
    Report report = smallReport();
    report.campaign[1][2][4].results[0] = {Outcome::Failure, 12, 40, 61.5f, 27, 0};
    const std::string md = balance::markdown(report);
    // The row follows from the changed run: 12 kills are 40 per cent of the third quota of 30, and
    // a defeat gives no stars.
    EXPECT_NE(md.find("| Level08 | Insane | 4 Raging Pony | 2/2/2/2 | 0 of 1 | 12 | 40 % | 0 | "
                      "61.5 s | 27 / 16 |\n"),
              std::string::npos);
    // The changed run is one ship's loss on Insane, so only the third share drops to 4 of 5.
    EXPECT_NE(md.find("| Level08 | 5 / 5 | 5 / 5 | 4 / 5 | 5 / 5 | 10, 20, 30 |"),
              std::string::npos);
    EXPECT_NE(md.find("**met**: Winning every level once"), std::string::npos);
    // 3 levels x 15 runs, and level 1 on Normal for the two after the first.
    EXPECT_NE(md.find("55 headless runs"), std::string::npos);

    const std::string svg = balance::svgChart(report);
    EXPECT_TRUE(svg.starts_with("<svg "));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    std::size_t bars = 0;
    // Each bar carries one title, so the titles stand for the bars: three levels on three
    // difficulties make nine.
    for (std::size_t at = svg.find("<title>"); at != std::string::npos;
         at = svg.find("<title>", at + 1))
        ++bars;
    EXPECT_EQ(bars, 9u);
    // Four of five is four fifths of the 220-pixel plot.
    EXPECT_NE(svg.find("height=\"176\" fill=\"#d6453d\"><title>Level08 Insane: 4 of 5 won"),
              std::string::npos);
    // The chart numbers chapters from 1, while the report stores this one as 1 counted from 0.
    EXPECT_NE(svg.find(">Chapter 2</text>"), std::string::npos);
}

} // namespace
