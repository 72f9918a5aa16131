#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "run/ship_tables.hpp"

// The balance report's pure part: the upgrade policy a simulated player follows, the runs'
// results, the targets they are checked against, and the Markdown and SVG the report is written
// as. `ruvu --balance` (balance_runner) plays the runs and hands their results here.
namespace balance {

inline constexpr int kDifficulties = 3; // Normal, Hard, Insane

// What one purchase bought.
enum class Attribute { Thruster, AttackSpeed, AttackPower, Hull };

struct Purchase {
    Attribute attribute;
    int toLevel = 0; // the level it rose to
    int price = 0;
};

// The policy: while the balance pays for the cheapest next level among the flown ship's four
// attributes, buy it; equal prices go to damage, then fire rate, then hull, then thruster.
// Levels and balance are updated in place; returns what was bought, in order.
std::vector<Purchase> spendStones(ships::AttributeLevels& levels, int& balance);

// Ruvuruzavs that raise all four attributes of one ship from level 1 to the top.
int fullUpgradeCost();

// One level of the campaign as the report needs it.
struct LevelInfo {
    std::string name;
    int chapter = 0; // the campaign's chapter index
    int number = 1;  // its place in the chapter, from 1: the finale's is the highest
    std::array<std::array<int, 3>, kDifficulties> quotas{}; // one-, two-, three-star kills
};

enum class Outcome { Victory, Failure, Unfinished };

// One headless run's results, from its summary line.
struct RunResult {
    Outcome outcome = Outcome::Unfinished;
    int kills = 0;
    int stones = 0;
    float time = 0.0f; // the run's time on the level's timer, in seconds
    int damageTaken = 0;
    int bossesDefeated = 0;
};

// Reads the results out of a run's one-line JSON summary; false (and `out` untouched) when
// the line is not a level summary.
bool parseSummary(std::string_view line, RunResult& out);

// Stars as the end screen's records give them: a victory earns one per quota its kills reach.
int starsOf(const RunResult& run, const std::array<int, 3>& quotas);
// Kills as a share of the three-star quota, in percent (may pass 100).
int quotaShare(int kills, const std::array<int, 3>& quotas);

// One planned run: a level, a difficulty and a ship at its attribute levels, flown once per
// seed.
struct Run {
    int level = 0; // index into Report::levels
    int difficulty = 0;
    int ship = 0;
    ships::AttributeLevels upgrades;
    std::vector<RunResult> results; // in seed order
};

int wonCount(const Run& run);
// A ship wins a level when it wins at least half of its seeds (and has any).
bool winsMostly(const Run& run);
// The best stars of its seeds, as the records keep the best run.
int bestStars(const Run& run, const std::array<int, 3>& quotas);

// What a ship's campaign on Normal paid and bought before one level.
struct CampaignStep {
    int balanceBefore = 0; // unspent Ruvuruzavs when the level starts
    ships::AttributeLevels upgrades;
    int stonesEarned = 0;         // what the first won seed collected (else the first seed)
    bool credited = false;        // some seed won, so its stones count
    std::vector<Purchase> bought; // spent after the level
};

struct Report {
    std::vector<LevelInfo> levels; // campaign order
    // Per level: its three difficulties x five ships at the campaign's upgrades.
    std::vector<std::array<std::array<Run, ships::shipCount>, kDifficulties>> campaign;
    // Per level: Normal, every ship at attribute level 1.
    std::vector<std::array<Run, ships::shipCount>> baseline;
    // Per ship, per level.
    std::array<std::vector<CampaignStep>, ships::shipCount> steps;
    int firstSeed = 1;
    int seeds = 1;
    int processes = 1;
};

// Closes a ship's campaign step with the level's Normal run: the first won seed's stones are
// credited (the player flies a lost level again), then spent by the policy. Returns the step of
// the next level.
CampaignStep afterLevel(CampaignStep& step, const Run& normalRun);

// One target and whether the report meets it, with the places it does not.
struct Target {
    std::string title;
    bool met = false;
    std::vector<std::string> notes;
};
std::vector<Target> checkTargets(const Report& report);

// Quotas the runs suggest, per level and difficulty, from the most kills any run of it made:
// one star at two fifths of them; three stars where every ship's best seed at the campaign's
// upgrades reaches, kept within three fifths and nine tenths of them; two stars halfway.
// Rounded (the nine tenths down), at least 1.
using LevelQuotas = std::array<std::array<int, 3>, kDifficulties>;
std::vector<LevelQuotas> suggestedQuotas(const Report& report);

std::string markdown(const Report& report);
// Win rates by level and difficulty as a bar chart.
std::string svgChart(const Report& report);

std::string_view difficultyName(int difficulty);
std::string_view attributeName(Attribute a);

} // namespace balance
