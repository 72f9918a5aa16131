/*
 * Turns the results of headless runs into a balance report: a Markdown text, an SVG chart, a list
 * of targets met or missed, and suggested star quotas. parseSummary reads one run's JSON line;
 * afterLevel walks a ship through the campaign, crediting stones and buying upgrades for the next
 * level, so it has to be called in level order. The finished Report is then only read, by
 * checkTargets, suggestedQuotas, markdown and svgChart. Its parts line up by index: level k, then
 * difficulty, then ship for the campaign runs, level then ship for the baseline, and ship then
 * level for the steps.
 */
#include "app/balance_report.hpp"

#include <algorithm>
#include <charconv>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "content/ship_tables_file.hpp"
#include "platform/data/json_reader.hpp"

namespace balance {
namespace {

// Equal prices go to the attribute listed first.
constexpr std::array<Attribute, 4> kPreference = {Attribute::AttackPower, Attribute::AttackSpeed,
                                                  Attribute::Hull, Attribute::Thruster};

// Returns a reference so that spendStones can both read a level and raise it. Hull leaves the
// switch and is returned after it, which gives every path a return value.
int& levelOf(ships::AttributeLevels& levels, Attribute a) {
    switch (a) {
    case Attribute::Thruster:
        return levels.thruster;
    case Attribute::AttackSpeed:
        return levels.attackSpeed;
    case Attribute::AttackPower:
        return levels.attackPower;
    case Attribute::Hull:
        break;
    }
    return levels.hull;
}

// Fixed decimals without the locale: the report reads the same on every machine.
std::string fixed(double value, int decimals) {
    // to_chars writes no terminating zero, so the string is built from the range up to `end`. A
    // value too long for the 32 characters comes out as "?".
    std::array<char, 32> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed, decimals);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

// Rounds to the nearest whole percent by adding half the divisor first: 2 of 3 is (200 + 1) / 3 =
// 67. A whole of zero prints "-" instead of dividing by it.
std::string percent(int part, int whole) {
    return whole > 0 ? std::to_string((part * 100 + whole / 2) / whole) + " %" : "-";
}

// The order thruster/fire rate/damage/hull is spelled out to the reader in markdown(), so the two
// have to change together.
std::string upgradesText(const ships::AttributeLevels& l) {
    return std::to_string(l.thruster) + "/" + std::to_string(l.attackSpeed) + "/" +
           std::to_string(l.attackPower) + "/" + std::to_string(l.hull);
}

// A ship number without a table still prints, with "?" for its name.
std::string shipText(int ship) {
    const ships::ShipTable* t = content::gameShips().table(ship);
    return std::to_string(ship) + " " + (t != nullptr ? std::string(t->englishName) : "?");
}

// The hull at the upgrades this run was flown with, so damage is measured against what the ship
// really had.
int hullOf(const Run& r) {
    return ships::runValues(content::gameShips(), r.ship, r.upgrades).structure;
}

// Seeds won and flown over several runs.
template <typename Runs> std::string winsText(const Runs& runs) {
    // `flown` counts the results present, not the seeds asked for: ten results with one loss among
    // them read "9 / 10".
    int won = 0, flown = 0;
    for (const Run& r : runs) {
        won += wonCount(r);
        flown += static_cast<int>(r.results.size());
    }
    return std::to_string(won) + " / " + std::to_string(flown);
}

// `field` picks the number out of a result, so one function averages kills, time and damage. A run
// without results gives 0 instead of a division by zero.
template <typename Field> double meanOf(const Run& r, Field field) {
    double sum = 0.0;
    for (const RunResult& result : r.results)
        sum += field(result);
    return r.results.empty() ? 0.0 : sum / static_cast<double>(r.results.size());
}

// How hard a level played at the campaign's upgrades: runs lost, then the damage taken as a
// share of the hull, summed over every difficulty and ship.
struct Hardness {
    // Runs that were not won, so unfinished ones count here as well as failures.
    int losses = 0;
    int flown = 0;
    // A sum, not a mean: 50 damage on a hull of 100 and 30 on a hull of 120 add up to 0.75.
    double damageShare = 0.0;
    // The damage share decides only between equal losses. When both are equal neither side is
    // greater, so checkTargets does not count a tie against a finale.
    bool operator>(const Hardness& o) const {
        return losses != o.losses ? losses > o.losses : damageShare > o.damageShare;
    }
};

// Nothing is divided by the number of runs, so two levels compare fairly only when they were flown
// with the same number of seeds.
Hardness hardnessOf(const std::array<std::array<Run, ships::shipCount>, kDifficulties>& level) {
    Hardness h;
    for (const auto& difficulty : level)
        for (const Run& r : difficulty) {
            h.flown += static_cast<int>(r.results.size());
            h.losses += static_cast<int>(r.results.size()) - wonCount(r);
            const int hull = hullOf(r);
            for (const RunResult& result : r.results)
                h.damageShare += hull > 0 ? static_cast<double>(result.damageTaken) / hull : 0.0;
        }
    return h;
}

// The ships of `runs`, each with the seeds it won.
std::string shipList(const std::vector<const Run*>& runs) {
    // The separator goes in front of each entry but the first, which the still empty string tells
    // apart.
    std::string out;
    for (const Run* r : runs)
        out += (out.empty() ? "" : ", ") + shipText(r->ship) + " (won " +
               std::to_string(wonCount(*r)) + " of " + std::to_string(r->results.size()) + ")";
    return out;
}

// One table row, shared by two tables. `withUpgrades` must agree with the header the caller has
// written: the campaign table has an upgrades column, the level 1 table has none.
void runRow(std::string& out, const LevelInfo& level, const Run& r, bool withUpgrades) {
    // The run's own difficulty picks the quotas, so it must be a valid index into them.
    const auto& quotas = level.quotas[static_cast<std::size_t>(r.difficulty)];
    out += "| " + level.name + " | " + std::string(difficultyName(r.difficulty)) + " | " +
           shipText(r.ship) + " | ";
    if (withUpgrades)
        out += upgradesText(r.upgrades) + " | ";
    // Adding 0.5 before the cut rounds the mean: 12.5 kills become 13.
    const int kills = static_cast<int>(meanOf(r, [](const RunResult& x) { return x.kills; }) + 0.5);
    // The quota share comes from the mean kills but the stars from the best seed, so the two can
    // seem to disagree: won seeds with 40 and 50 kills against a top quota of 50 show 90 % and
    // three stars.
    out += std::to_string(wonCount(r)) + " of " + std::to_string(r.results.size()) + " | " +
           std::to_string(kills) + " | " + std::to_string(quotaShare(kills, quotas)) + " % | " +
           std::to_string(bestStars(r, quotas)) + " | " +
           fixed(meanOf(r, [](const RunResult& x) { return x.time; }), 1) + " s | " +
           fixed(meanOf(r, [](const RunResult& x) { return x.damageTaken; }), 0) + " / " +
           std::to_string(hullOf(r)) + " |\n";
}

// Mirrors of the chart's colours in the legend text.
constexpr std::array<const char*, kDifficulties> kColours = {"#3f8fd8", "#e8a33a", "#d6453d"};

// Works character by character into a new string, so the "&" of an entity it has just written is
// not escaped again. Level names pass through here before they enter the chart.
std::string xmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// The numbers are the same indices that select the campaign runs, the quotas and the chart
// colours. The views point at literals, so they stay valid for the whole program.
std::string_view difficultyName(int difficulty) {
    switch (difficulty) {
    case 0:
        return "Normal";
    case 1:
        return "Hard";
    case 2:
        return "Insane";
    default:
        return "?";
    }
}

// These words also appear in the report's explanation of the buying order, which should keep
// matching them.
std::string_view attributeName(Attribute a) {
    switch (a) {
    case Attribute::Thruster:
        return "thruster";
    case Attribute::AttackSpeed:
        return "fire rate";
    case Attribute::AttackPower:
        return "damage";
    case Attribute::Hull:
        break;
    }
    return "hull";
}

// Unfinished runs count as not won, the same as failures.
int wonCount(const Run& run) {
    return static_cast<int>(
        std::count_if(run.results.begin(), run.results.end(),
                      [](const RunResult& r) { return r.outcome == Outcome::Victory; }));
}

// Doubling the wins avoids a rounded half: 1 of 2 passes, 1 of 3 does not (2 < 3). The empty check
// is needed because 0 >= 0 would otherwise make a run without results a win.
bool winsMostly(const Run& run) {
    return !run.results.empty() && 2 * wonCount(run) >= static_cast<int>(run.results.size());
}

// A lost seed scores 0 in starsOf, so however many kills it made it cannot raise the result.
int bestStars(const Run& run, const std::array<int, 3>& quotas) {
    int best = 0;
    for (const RunResult& r : run.results)
        best = std::max(best, starsOf(r, quotas));
    return best;
}

// Buys the cheapest next level again and again until the balance cannot pay for it, changing
// `levels` and `balance` in place. With all four at level 1, a price of 10 for the first step and
// 20 for the second, a balance of 35 buys damage, fire rate and hull and leaves 5.
std::vector<Purchase> spendStones(ships::AttributeLevels& levels, int& balance) {
    std::vector<Purchase> bought;
    for (;;) {
        const Attribute* best = nullptr;
        int bestPrice = 0;
        // Iterates by reference, so `best` points into kPreference itself and is still valid once
        // the loop has ended.
        for (const Attribute& a : kPreference) {
            const int price = content::gameShips().upgradePrice(levelOf(levels, a));
            // A price of zero or less means there is nothing to buy for that attribute. The strict
            // comparison leaves a tie with the attribute met first, which is what gives
            // kPreference its meaning.
            if (price > 0 && (best == nullptr || price < bestPrice)) {
                best = &a;
                bestPrice = price;
            }
        }
        // `best` is the cheapest offer, so if the balance cannot cover it, it covers none. The
        // loop must end, as each purchase takes a positive price from the balance.
        if (best == nullptr || balance < bestPrice)
            return bought;
        balance -= bestPrice;
        int& level = levelOf(levels, *best);
        ++level;
        // Recorded after the increment, so the purchase holds the level reached, not the one left
        // behind.
        bought.push_back({*best, level, bestPrice});
    }
}

// upgradePrice(level) is the price of going from that level to the next, so the sum stops one
// short of maxLevel. The price depends on the level alone, hence one attribute's total times four.
int fullUpgradeCost() {
    int perAttribute = 0;
    for (int level = 1; level < ships::maxLevel; ++level)
        perAttribute += content::gameShips().upgradePrice(level);
    return 4 * perAttribute;
}

// Reads one run's summary line. `out` is written only when the line is accepted, so after a false
// the caller still has its old value.
bool parseSummary(std::string_view line, RunResult& out) {
    // Comes before the parse, so a line nested too deeply is turned down without building its
    // tree.
    if (eng::data::nestedTooDeep(line))
        return false;
    // The last argument switches exceptions off: malformed text gives a discarded value, which is
    // not an object and so fails the next test.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("outcome") || !j["outcome"].is_string())
        return false;
    // A missing key or one that is not a number reads as 0, so only "outcome" is required of a
    // line. Everything is read as double and narrowed below, which accepts whole and fractional
    // numbers alike.
    auto number = [&j](const char* key) {
        const auto it = j.find(key);
        return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    RunResult r;
    const std::string outcome = j["outcome"].get<std::string>();
    // A word other than these two is not an error; it makes the run unfinished, and the report
    // counts that as not won.
    r.outcome = outcome == "victory"   ? Outcome::Victory
                : outcome == "failure" ? Outcome::Failure
                                       : Outcome::Unfinished;
    r.kills = static_cast<int>(number("kills"));
    r.stones = static_cast<int>(number("stones"));
    r.time = static_cast<float>(number("time"));
    r.damageTaken = static_cast<int>(number("shipDamageTaken"));
    r.bossesDefeated = static_cast<int>(number("bossesDefeated"));
    out = r;
    return true;
}

// One star for each quota reached, and none without a victory: with quotas 20, 35 and 50, a win
// with 40 kills earns two. A win below the first quota also gives 0, so 0 stars does not prove a
// loss.
int starsOf(const RunResult& run, const std::array<int, 3>& quotas) {
    if (run.outcome != Outcome::Victory)
        return 0;
    return static_cast<int>(
        std::count_if(quotas.begin(), quotas.end(), [&](int q) { return run.kills >= q; }));
}

// Measured against the three-star quota and rounded. It can pass 100: 55 kills against 50 give
// 110.
int quotaShare(int kills, const std::array<int, 3>& quotas) {
    return quotas[2] > 0 ? (kills * 100 + quotas[2] / 2) / quotas[2] : 0;
}

// Completes `step` with what the level paid and bought, and returns the step for the next level.
// Each balance and set of upgrades grows out of the one before, so a ship's levels cannot be taken
// out of order.
CampaignStep afterLevel(CampaignStep& step, const Run& normalRun) {
    const auto& results = normalRun.results;
    // The first victory in the order of the results pays, not the richest: with one lost seed and
    // then wins of 30 and 45 stones, 30 are credited.
    const auto firstWon = std::find_if(results.begin(), results.end(), [](const RunResult& r) {
        return r.outcome == Outcome::Victory;
    });
    step.credited = firstWon != results.end();
    // Without a win this keeps the first seed's stones for display only. Anything that adds up
    // earnings has to look at `credited` first.
    step.stonesEarned =
        step.credited ? firstWon->stones : (results.empty() ? 0 : results.front().stones);
    CampaignStep next;
    // Holds the full balance only until spendStones takes the purchases out of it: 12 in hand, 30
    // earned and 40 spent leave 2 for the next level.
    next.balanceBefore = step.balanceBefore + (step.credited ? step.stonesEarned : 0);
    // A copy, so `step.upgrades` goes on showing what this level was flown with while the new
    // purchases count from the next one.
    next.upgrades = step.upgrades;
    step.bought = spendStones(next.upgrades, next.balanceBefore);
    return next;
}

// Each target starts out as met; a single breach turns it to not met and adds a note saying where.
// The order of the list is the order in the report.
std::vector<Target> checkTargets(const Report& report) {
    std::vector<Target> targets;
    const std::size_t levels = report.levels.size();

    Target first{"Every chapter-1 level is won on Normal by every ship at level 1", true, {}};
    for (std::size_t k = 0; k < levels && k < report.baseline.size(); ++k) {
        // Chapters count from zero here, so 0 is the chapter the title calls 1.
        if (report.levels[k].chapter != 0)
            continue;
        std::vector<const Run*> lost;
        for (const Run& r : report.baseline[k])
            if (!winsMostly(r))
                lost.push_back(&r);
        if (!lost.empty()) {
            first.met = false;
            first.notes.push_back(report.levels[k].name + ": lost by " + shipList(lost));
        }
    }
    targets.push_back(first);

    // Can be missed in two opposite ways, and a level may be noted for each: it is too easy if
    // every ship wins it at level 1, and too hard if a ship loses it even with the campaign's
    // upgrades.
    Target later{"Later chapters need the upgrades the campaign pays for", true, {}};
    for (std::size_t k = 0; k < levels && k < report.campaign.size(); ++k) {
        if (report.levels[k].chapter == 0)
            continue;
        const bool allAtOne = std::all_of(report.baseline[k].begin(), report.baseline[k].end(),
                                          [](const Run& r) { return winsMostly(r); });
        std::vector<const Run*> lost;
        // Index 0 is Normal, the difficulty the campaign is played on.
        for (const Run& r : report.campaign[k][0])
            if (!winsMostly(r))
                lost.push_back(&r);
        if (allAtOne) {
            later.met = false;
            later.notes.push_back(report.levels[k].name +
                                  ": every ship wins it at level 1, the upgrades are not needed");
        }
        if (!lost.empty()) {
            later.met = false;
            later.notes.push_back(report.levels[k].name + ": lost on Normal even upgraded by " +
                                  shipList(lost));
        }
    }
    targets.push_back(later);

    Target stars{
        "Hard and Insane open with three stars (Normal's opens Hard, Hard's Insane)", true, {}};
    for (std::size_t k = 0; k < levels && k < report.campaign.size(); ++k) {
        const LevelInfo& info = report.levels[k];
        // Three stars on difficulty d open d + 1, so the last difficulty opens nothing and is not
        // checked. The note below names the difficulty that stays closed, not the one that was
        // flown.
        for (int d = 0; d + 1 < kDifficulties; ++d) {
            std::vector<const Run*> closed;
            for (const Run& r : report.campaign[k][static_cast<std::size_t>(d)])
                if (bestStars(r, info.quotas[static_cast<std::size_t>(d)]) < 3)
                    closed.push_back(&r);
            if (!closed.empty()) {
                stars.met = false;
                stars.notes.push_back(info.name + ": " + std::string(difficultyName(d + 1)) +
                                      " not opened by " + shipList(closed));
            }
        }
    }
    targets.push_back(stars);

    Target finale{"A finale is the hardest level of its chapter (runs lost, then damage taken "
                  "as a share of the hull)",
                  true,
                  {}};
    // Groups level indices by chapter; the map's sorted keys put the notes in chapter order.
    std::map<int, std::vector<std::size_t>> chapters;
    for (std::size_t k = 0; k < levels && k < report.campaign.size(); ++k)
        chapters[report.levels[k].chapter].push_back(k);
    for (const auto& [chapter, members] : chapters) {
        // A chapter with one level has nothing to measure its finale against.
        if (members.size() < 2)
            continue;
        // The finale is the level with the highest number in the chapter, wherever it stands in
        // the list.
        const std::size_t last =
            *std::max_element(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
                return report.levels[a].number < report.levels[b].number;
            });
        const Hardness top = hardnessOf(report.campaign[last]);
        for (std::size_t k : members) {
            if (k == last)
                continue;
            const Hardness h = hardnessOf(report.campaign[k]);
            // Only a strictly harder level breaks the target; one exactly as hard as the finale
            // passes.
            if (h > top) {
                finale.met = false;
                finale.notes.push_back(
                    report.levels[k].name + " (" + std::to_string(h.losses) + " of " +
                    std::to_string(h.flown) + " lost) is harder than the finale " +
                    report.levels[last].name + " (" + std::to_string(top.losses) + " of " +
                    std::to_string(top.flown) + " lost)");
            }
        }
    }
    targets.push_back(finale);

    const int full = fullUpgradeCost();
    Target economy{"Winning every level once on Normal buys about half (40 to 60 %) of one "
                   "ship's upgrades (" +
                       std::to_string(full) + " Ruvuruzavs)",
                   true,
                   {}};
    for (int s = 0; s < ships::shipCount; ++s) {
        int earned = 0;
        for (const CampaignStep& step : report.steps[static_cast<std::size_t>(s)])
            earned += step.credited ? step.stonesEarned : 0;
        // The limits apply to the rounded share: 395 of 1000 is 39.5 %, rounds to 40 and passes.
        const int share = (earned * 100 + full / 2) / full;
        if (share < 40 || share > 60) {
            economy.met = false;
            economy.notes.push_back(shipText(s) + ": " + std::to_string(earned) + " (" +
                                    std::to_string(share) + " %)");
        }
    }
    targets.push_back(economy);
    return targets;
}

// Derives quotas from kills, whether or not the run was won. `most` sets the scale for the level
// and difficulty; `weakestBest` pulls the top quota to what the least successful ship reached in
// its best seed.
std::vector<LevelQuotas> suggestedQuotas(const Report& report) {
    std::vector<LevelQuotas> out;
    for (std::size_t k = 0; k < report.levels.size() && k < report.campaign.size(); ++k) {
        LevelQuotas level{};
        for (std::size_t d = 0; d < level.size(); ++d) {
            int most = 0;
            // The -1 stands for no ship seen yet, since 0 kills is a possible best.
            int weakestBest = -1; // the fewest kills among the ships' best seeds
            for (const Run& r : report.campaign[k][d]) {
                int best = 0;
                for (const RunResult& result : r.results)
                    best = std::max(best, result.kills);
                most = std::max(most, best);
                weakestBest = weakestBest < 0 ? best : std::min(weakestBest, best);
            }
            // The level 1 runs were flown on Normal only, so they count for that difficulty alone.
            // They can raise `most` but leave `weakestBest` to the campaign's runs.
            if (d == 0 && k < report.baseline.size())
                for (const Run& r : report.baseline[k])
                    for (const RunResult& result : r.results)
                        most = std::max(most, result.kills);
            // Rounds to the nearest kill: 40 % of 48 is (1920 + 50) / 100 = 19.
            auto share = [most](int percent) { return (most * percent + 50) / 100; };
            // At least 1, because a quota of 0 would be met by any win. With 50 as the most kills
            // and 48 as the weakest best, the quotas become 20, 33 and 45: 48 is cut to nine
            // tenths of 50, and the middle is (20 + 45 + 1) / 2.
            const int one = std::max(1, share(40));
            // Rounded down: three stars never ask for more than nine tenths.
            const int three = std::max(one, std::clamp(weakestBest, share(60), most * 9 / 10));
            level[d] = {one, (one + three + 1) / 2, three};
        }
        out.push_back(level);
    }
    return out;
}

// Builds the whole document as one string, section by section. Levels without campaign runs are
// left out, as `levels` is the shorter of the two lists.
std::string markdown(const Report& report) {
    const std::size_t levels = std::min(report.levels.size(), report.campaign.size());
    int runs = 0;
    // Each level counts one run per difficulty and ship, plus one per ship for its level 1 runs,
    // the first level's excepted. Two levels with three difficulties and five ships give 15 + 20 =
    // 35, which is then multiplied by the seeds.
    for (std::size_t k = 0; k < levels; ++k)
        runs += kDifficulties * ships::shipCount +
                (k < report.baseline.size() && k > 0 ? ships::shipCount : 0);
    runs *= report.seeds;
    // The last seed is inclusive: three seeds from 5 on read "seeds 5 to 7".
    const std::string seeds = report.seeds == 1
                                  ? "seed " + std::to_string(report.firstSeed)
                                  : "seeds " + std::to_string(report.firstSeed) + " to " +
                                        std::to_string(report.firstSeed + report.seeds - 1);

    std::string out = "# Balance report\n\n";
    out += "Written by `ruvu --balance docs` (see the README): every level of the level table "
           "on Normal, Hard and Insane with each of the five ships, at the attribute levels a "
           "player would have bought by then, and every level on Normal with every ship at "
           "level 1, each once per seed. " +
           std::to_string(levels) + " levels, " + std::to_string(runs) +
           " headless runs by the level bot (" + seeds + "), " + std::to_string(report.processes) +
           " at a time.\n\n";
    out += "![Win rates by level and difficulty](balance.svg)\n\n";

    out += "## Targets\n\n";
    for (const Target& t : checkTargets(report)) {
        out += std::string("- **") + (t.met ? "met" : "not met") + "**: " + t.title + "\n";
        for (const std::string& note : t.notes)
            out += "  - " + note + "\n";
    }

    // This text puts into words what afterLevel, spendStones, kPreference and winsMostly do; a
    // change to the rules there makes it untrue until it is changed too.
    out += "\n## How the runs are read\n\n"
           "Each ship plays the campaign alone, in the campaign table's order (each chapter's "
           "levels, then its finale), on Normal. The Ruvuruzavs of its first won seed are added to "
           "its balance "
           "(a lost seed pays nothing: the player flies the level again, and no seed won pays "
           "nothing at all); then, while the balance pays for the cheapest next level among the "
           "ship's four attributes, it is bought (equal prices: damage, then fire rate, then "
           "hull, then thruster). The ship flies the next level, on every difficulty, at those "
           "levels. Upgrades read thruster/fire rate/damage/hull.\n\n"
           "A ship wins a level when it wins at least half of its seeds; its stars are the best "
           "of its seeds (the records keep the best run); kills, time and damage are means over "
           "the seeds.\n\n";

    out += "## Levels\n\n"
           "| level | Normal wins | Hard wins | Insane wins | at level 1 (Normal) | "
           "quotas Normal | quotas Hard | quotas Insane |\n"
           "|---|---|---|---|---|---|---|---|\n";
    for (std::size_t k = 0; k < levels; ++k) {
        const LevelInfo& info = report.levels[k];
        out += "| " + info.name;
        for (const auto& difficulty : report.campaign[k])
            out += " | " + winsText(difficulty);
        // A level without baseline runs prints "-", so that its row keeps the number of columns
        // the header promises.
        out +=
            " | " + (k < report.baseline.size() ? winsText(report.baseline[k]) : std::string("-"));
        for (const auto& q : info.quotas)
            out += " | " + std::to_string(q[0]) + ", " + std::to_string(q[1]) + ", " +
                   std::to_string(q[2]);
        out += " |\n";
    }

    out += "\n## Runs at the campaign's upgrades\n\n"
           "Kills (their share of the three-star quota), time and damage taken (against the "
           "hull) are means over the seeds; stars the best seed's.\n\n"
           "| level | difficulty | ship | upgrades | seeds won | kills | of 3-star quota | stars "
           "| time | damage taken |\n"
           "|---|---|---|---|---|---|---|---|---|---|\n";
    for (std::size_t k = 0; k < levels; ++k)
        for (const auto& difficulty : report.campaign[k])
            for (const Run& r : difficulty)
                runRow(out, report.levels[k], r, true);

    out += "\n## Runs at level 1 on Normal\n\n"
           "| level | difficulty | ship | seeds won | kills | of 3-star quota | stars | time | "
           "damage taken |\n"
           "|---|---|---|---|---|---|---|---|---|\n";
    for (std::size_t k = 0; k < levels && k < report.baseline.size(); ++k)
        for (const Run& r : report.baseline[k])
            runRow(out, report.levels[k], r, false);

    out += "\n## Quotas the runs suggest\n\n"
           "From the most kills a run of the level and difficulty made: one star at two fifths "
           "of them; three stars where every ship's best seed at the campaign's upgrades "
           "reaches, kept within three fifths and nine tenths of them; two stars halfway (the "
           "quotas now in brackets).\n\n"
           "| level | Normal | Hard | Insane |\n|---|---|---|---|\n";
    const std::vector<LevelQuotas> suggested = suggestedQuotas(report);
    for (std::size_t k = 0; k < levels && k < suggested.size(); ++k) {
        out += "| " + report.levels[k].name;
        // The suggested quotas come first and the ones in force follow in brackets, both taken at
        // the same level and difficulty.
        for (std::size_t d = 0; d < suggested[k].size(); ++d) {
            const auto& q = suggested[k][d];
            const auto& now = report.levels[k].quotas[d];
            out += " | " + std::to_string(q[0]) + ", " + std::to_string(q[1]) + ", " +
                   std::to_string(q[2]) + " (" + std::to_string(now[0]) + ", " +
                   std::to_string(now[1]) + ", " + std::to_string(now[2]) + ")";
        }
        out += " |\n";
    }

    out += "\n## What each ship's campaign paid and bought\n\n"
           "| ship | level | balance before | upgrades flown | stones collected | bought after |\n"
           "|---|---|---|---|---|---|\n";
    const int full = fullUpgradeCost();
    // Gathers the second table's rows while the first is written, so both rest on the same pass
    // over the steps.
    std::string totals;
    for (int s = 0; s < ships::shipCount; ++s) {
        int earned = 0;
        const auto& steps = report.steps[static_cast<std::size_t>(s)];
        // Bounded by `levels` too, because each step takes its name from the level at the same
        // index.
        for (std::size_t k = 0; k < steps.size() && k < levels; ++k) {
            const CampaignStep& step = steps[k];
            std::string bought;
            for (const Purchase& p : step.bought)
                bought += (bought.empty() ? "" : ", ") + std::string(attributeName(p.attribute)) +
                          " " + std::to_string(p.toLevel);
            // The stones of a lost level are printed in its row, marked "(lost)", but stay out of
            // the total.
            earned += step.credited ? step.stonesEarned : 0;
            out += "| " + shipText(s) + " | " + report.levels[k].name + " | " +
                   std::to_string(step.balanceBefore) + " | " + upgradesText(step.upgrades) +
                   " | " + std::to_string(step.stonesEarned) + (step.credited ? "" : " (lost)") +
                   " | " + (bought.empty() ? "-" : bought) + " |\n";
        }
        totals += "| " + shipText(s) + " | " + std::to_string(earned) + " | " +
                  percent(earned, full) + " |\n";
    }
    out += "\n| ship | Ruvuruzavs from the won Normal runs | of all its upgrades (" +
           std::to_string(full) + ") |\n|---|---|---|\n" + totals;
    return out;
}

// Draws a group of bars per level, one bar for each difficulty, its height the share of seeds won
// by all the ships together. Later shapes cover earlier ones in SVG, so the order of the appends
// matters.
std::string svgChart(const Report& report) {
    const std::size_t levels = std::min(report.levels.size(), report.campaign.size());
    // Pixels. A group of 42 holds a margin of 5, three bars of 11 and a gap of 4 before the next
    // level; the bar positions and labels below rely on that sum.
    constexpr int kLeft = 56, kTop = 54, kPlotHeight = 220, kGroup = 42, kBar = 11;
    // Wide enough for the title and legend however few levels there are.
    const int width = std::max(560, kLeft + static_cast<int>(levels) * kGroup + 24);
    // The 62 below the plot make room for the level numbers, the chapter names and the ends of the
    // separators.
    const int height = kTop + kPlotHeight + 62;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                      std::to_string(width) + " " + std::to_string(height) +
                      "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"11\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    out += "<text x=\"" + std::to_string(kLeft) +
           "\" y=\"20\" font-size=\"14\" font-weight=\"bold\">Win rate of the five ships by "
           "level, at the campaign's upgrades</text>\n";
    for (int d = 0; d < kDifficulties; ++d) {
        const int x = kLeft + d * 90;
        out += "<rect x=\"" + std::to_string(x) + "\" y=\"30\" width=\"12\" height=\"12\" fill=\"" +
               kColours[static_cast<std::size_t>(d)] + "\"/><text x=\"" + std::to_string(x + 16) +
               "\" y=\"40\">" + std::string(difficultyName(d)) + "</text>\n";
    }
    const int bottom = kTop + kPlotHeight;
    for (int p = 0; p <= 100; p += 25) {
        // SVG's y grows downwards, so heights are taken off the bottom: 25 % is 55 pixels up, at
        // 274 - 55 = 219.
        const int y = bottom - p * kPlotHeight / 100;
        out += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(y) + "\" x2=\"" +
               std::to_string(width - 16) + "\" y2=\"" + std::to_string(y) +
               "\" stroke=\"#d0d0d0\"/><text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" +
               std::to_string(y + 4) + "\" text-anchor=\"end\">" + std::to_string(p) +
               " %</text>\n";
    }
    for (std::size_t k = 0; k < levels; ++k) {
        const int x0 = kLeft + static_cast<int>(k) * kGroup + 5;
        const LevelInfo& info = report.levels[k];
        // A dashed line where the chapter changes, but not before the first level, which gets only
        // the chapter's name. Both tests look at the previous level alone, so a chapter's levels
        // have to be adjacent.
        if (k > 0 && report.levels[k - 1].chapter != info.chapter)
            out += "<line x1=\"" + std::to_string(x0 - 5) + "\" y1=\"" + std::to_string(kTop) +
                   "\" x2=\"" + std::to_string(x0 - 5) + "\" y2=\"" + std::to_string(bottom + 34) +
                   "\" stroke=\"#808080\" stroke-dasharray=\"4 3\"/>\n";
        if (k == 0 || report.levels[k - 1].chapter != info.chapter)
            out += "<text x=\"" + std::to_string(x0) + "\" y=\"" + std::to_string(bottom + 32) +
                   "\" fill=\"#505050\">Chapter " + std::to_string(info.chapter + 1) + "</text>\n";
        for (int d = 0; d < kDifficulties; ++d) {
            int w = 0, flown = 0;
            for (const Run& r : report.campaign[k][static_cast<std::size_t>(d)]) {
                w += wonCount(r);
                flown += static_cast<int>(r.results.size());
            }
            // Multiplies before dividing, as the bare integer ratio would be 0 for anything short
            // of a full win: 7 of 10 gives 154 of 220 pixels. No runs gives a bar of height 0.
            const int h = flown > 0 ? w * kPlotHeight / flown : 0;
            // One pixel less than the spacing keeps neighbouring bars apart. The title inside the
            // rect is what a browser shows on hover, so the exact counts stay available.
            out += "<rect x=\"" + std::to_string(x0 + d * kBar) + "\" y=\"" +
                   std::to_string(bottom - h) + "\" width=\"" + std::to_string(kBar - 1) +
                   "\" height=\"" + std::to_string(h) + "\" fill=\"" +
                   kColours[static_cast<std::size_t>(d)] + "\"><title>" + xmlEscape(info.name) +
                   " " + std::string(difficultyName(d)) + ": " + std::to_string(w) + " of " +
                   std::to_string(flown) + " won</title></rect>\n";
        }
        // Drops the five letters of "Level" because a group is too narrow for them; other names
        // are kept whole.
        const std::string label = info.name.starts_with("Level") ? info.name.substr(5) : info.name;
        // An offset of 16 is the middle of the three bars, which span 32 pixels.
        out += "<text x=\"" + std::to_string(x0 + 16) + "\" y=\"" + std::to_string(bottom + 16) +
               "\" text-anchor=\"middle\">" + xmlEscape(label) + "</text>\n";
    }
    // Drawn last, so that the axis lies over the feet of the bars and the grey line at 0 %.
    out += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(bottom) +
           "\" x2=\"" + std::to_string(width - 16) + "\" y2=\"" + std::to_string(bottom) +
           "\" stroke=\"#000000\"/>\n</svg>\n";
    return out;
}

} // namespace balance
