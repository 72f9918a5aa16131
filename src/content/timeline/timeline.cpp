/*
 * Turns a JSON list of events into the wave list the spawner plays, and into the same list as
 * text. Each event is read on its own and gives either timed entries or reasons for refusal.
 * Accepted entries are split at the boss entry, because the music clock restarts there; each part
 * is sorted by itself and the parts are then joined. The result is checked for schedules that
 * cannot end before the closing entry is added. Faults from every step gather in one problem list,
 * which is handed back as the errors beside whatever list could still be built.
 */
#include "content/timeline/timeline.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <nlohmann/json.hpp>

#include "enemies/wave_file.hpp"

namespace content::timeline {
namespace {

using eng::data::Object;
using eng::data::Value;

constexpr std::size_t kMaxEvents = 4096;
constexpr int kMaxRepeats = 256;
// Loose limits for the reader. The real ranges of bar, beat and spawn point are checked later,
// with messages that name them.
constexpr int kBigWhole = 1000000;
constexpr float kBigNumber = 1.0e6f;

// The order matters: an index here is the difficulty number in copiesOn() and refuseEndless(), and
// event() sets the entry's flags by position.
constexpr std::array<const char*, 3> kDifficulties = {"Normal", "Hard", "Insane"};

// Times are kept in whole milliseconds, so the list and its text say the same.
long long millis(double seconds) {
    return std::llround(seconds * 1000.0);
}

// A count of thousandths as a decimal number: 30720 is "30.72", 3000 is "3.0".
std::string decimal(long long ms) {
    // Adding 1000 and dropping the first digit keeps leading zeros: 5 ms gives 1005, then "005",
    // and so "0.005".
    std::string out = std::to_string(ms / 1000) + ".";
    const std::string frac = std::to_string(1000 + ms % 1000).substr(1);
    // Trailing zeros go, but one digit stays: "720" keeps two digits, while "000" has no other
    // digit and becomes "0".
    const std::size_t keep = frac.find_last_not_of('0');
    out += keep == std::string::npos ? std::string("0") : frac.substr(0, keep + 1);
    return out;
}

// Quotes and escapes as JSON, for messages and the wave file alike. With the replace handler,
// invalid UTF-8 becomes a replacement character; the default handler would throw.
std::string inQuotes(std::string_view s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : between) + p;
    return out;
}

// One entry and the clock it is timed on.
struct Placed {
    Wave wave;
    long long ms = 0;
};

// What an event compiles to: the entries, or why it is left out.
struct EventOutcome {
    std::vector<Placed> entries;
    // When this holds a line, `entries` is empty: an event is taken whole or not at all.
    std::vector<std::string> refusals;
};

// Holds references only, so the context and the formation list must outlive it.
struct Reading {
    const Context& context;
    const std::vector<Formation>& formations;

    // The first formation of that name wins. The pointer goes into the vector, which must not
    // change while it is in use.
    const Formation* formation(std::string_view name) const {
        for (const Formation& f : formations)
            if (f.name == name)
                return &f;
        return nullptr;
    }

    std::string sectionList(const TrackLayout& track) const {
        std::vector<std::string> names;
        for (const Section& s : track.sections)
            names.push_back(s.name);
        return joined(names, ", ");
    }

    // Reads one event placed on `track` (null: an event after the boss entry with no boss
    // layout known).
    EventOutcome event(Object& o, const TrackLayout* track, bool onBossTrack) const {
        // The checks up to the placement loop all add to `why` instead of returning at the first
        // fault, so one line can tell the designer everything wrong with the event.
        EventOutcome out;
        auto& why = out.refusals;
        const bool boss = o["boss"].flag(false);
        const std::string enemy = o["enemy"].text("");
        const std::string sectionName = o["section"].text("");
        const int bar = o["bar"].whole(0, -kBigWhole, kBigWhole);
        const double beat = o["beat"].number(0.0f, -kBigNumber, kBigNumber);
        const std::string difficulty = o["difficulty"].text("Normal");
        const int from = o["from"].whole(0, -kBigWhole, kBigWhole);
        // A boss entry is one enemy: it has no formation of its own.
        std::string formationName = "single";
        bool mirror = false;
        int repeat = 1;
        // Repeats are one bar apart unless the event says otherwise: at 4 beats a bar they begin
        // 0, 4 and 8 beats on. The 4 for a missing track only fills the gap, as such an event is
        // refused below.
        double every = track != nullptr ? track->beatsPerBar : 4;
        if (!boss) {
            formationName = o["formation"].text(formationName);
            mirror = o["mirror"].flag(false);
            repeat = o["repeat"].whole(1, 1, kMaxRepeats);
            every = o["every"].number(static_cast<float>(every), 1.0f / 64.0f, kBigNumber);
        }

        if (enemy.empty())
            why.push_back("names no enemy");
        else if (context.enemyExists && !context.enemyExists(enemy))
            why.push_back("enemy " + inQuotes(enemy) + " names no enemy template");

        const auto mark = std::find(kDifficulties.begin(), kDifficulties.end(), difficulty);
        if (mark == kDifficulties.end())
            why.push_back("difficulty " + inQuotes(difficulty) + " is not Normal, Hard or Insane");

        const Formation* shape = formation(formationName);
        if (shape == nullptr)
            why.push_back("formation " + inQuotes(formationName) + " is not in " +
                          context.formationsLabel);

        // Set inside the condition chain below, so the bar check can already use it. It stays null
        // without a track, a section name or a match.
        const Section* section = nullptr;
        if (track == nullptr) {
            why.push_back("comes after the boss entry, but the boss track has no section layout");
        } else if (sectionName.empty()) {
            why.push_back("names no section");
        } else if (section = track->find(sectionName); section == nullptr) {
            why.push_back(
                "section " + inQuotes(sectionName) + " is not a section of " + track->track + " (" +
                sectionList(*track) + ")" +
                (onBossTrack ? "; events after the boss entry place on the boss track" : ""));
        } else if (bar < 0 || bar >= section->bars) {
            why.push_back("bar " + std::to_string(bar) + " is outside " + section->name + "'s " +
                          std::to_string(section->bars) + " bars (0 to " +
                          std::to_string(section->bars - 1) + ")");
        }
        // Beats count from 0 and may be fractions: in a bar of 4, beat 3.5 is accepted and 4 is
        // refused, being beat 0 of the next bar.
        if (track != nullptr && (beat < 0 || beat >= track->beatsPerBar))
            why.push_back("beat " + decimal(millis(beat)) + " is outside a bar's " +
                          std::to_string(track->beatsPerBar) + " beats (0 up to " +
                          std::to_string(track->beatsPerBar) + ")");
        // Past this point track, shape and section are all known to be set, and the loop uses them
        // unchecked.
        if (!why.empty() || shape == nullptr || section == nullptr)
            return out;

        // Relies on a layout with a usable tempo, the only kind readTrackLayout() returns. At 125
        // bpm a beat lasts 0.48 s.
        const double secondsPerBeat = 60.0 / track->bpm;
        const long long endMs = millis(track->length);
        // The first slot that cannot be placed ends both loops, so a long repeat gives one line
        // and not hundreds.
        for (int r = 0; r < repeat && why.empty(); ++r) {
            for (const Slot& slot : shape->slots) {
                // Mirroring flips the offset around `from`: with `from` 5, a slot at point 2 lands
                // on 7, or on 3 when mirrored.
                const int point = from + (mirror ? -slot.point : slot.point);
                if (point < 0 || point >= context.spawnPointCount) {
                    why.push_back("puts an enemy on spawn point " + std::to_string(point) +
                                  ", outside " +
                                  (context.spawnPointCount > 0
                                       ? "the " + std::to_string(context.spawnPointCount) +
                                             " spawn points (0 to " +
                                             std::to_string(context.spawnPointCount - 1) + ")"
                                       : std::string("the spawn points (the level has none)")));
                    break;
                }
                // Bar 2, beat 1, slot beat 0.5 and the second repeat (r = 1) with `every` 4 make 8
                // + 1 + 0.5 + 4 = 13.5 beats. At 125 bpm that is 6.48 s after the section's start.
                const double beats = bar * track->beatsPerBar + beat + slot.beat + r * every;
                const long long ms = millis(section->start + beats * secondsPerBeat);
                // Only the end of the track limits an entry: slots and repeats may run on past the
                // section they were placed in.
                if (ms >= endMs) {
                    why.push_back("puts an enemy at " + decimal(ms) + " s, past the end of " +
                                  track->track + " (" + decimal(endMs) +
                                  " s), which the music never reaches");
                    break;
                }
                Placed p;
                p.ms = ms;
                p.wave.enemyToSpawn = enemy;
                p.wave.spawnPointIndex = point;
                // Below 16384 s, neighbouring floats are less than 1 ms apart, so waveFileText()
                // rounds this back to the same whole milliseconds.
                p.wave.timeOfSpawn = static_cast<float>(static_cast<double>(ms) / 1000.0);
                p.wave.isBoss = boss;
                p.wave.isNormalEnemy = mark == kDifficulties.begin();
                p.wave.isHardEnemy = mark == kDifficulties.begin() + 1;
                p.wave.isInsaneEnemy = mark == kDifficulties.begin() + 2;
                out.entries.push_back(std::move(p));
            }
        }
        // Drops the slots placed before the failing one, so that no half formation comes.
        if (!why.empty())
            out.entries.clear();
        return out;
    }
};

// How many copies of an entry come on difficulty 0, 1 or 2. Harder difficulties add to the easier
// ones: a Normal entry counts on all three, a Hard one on 1 and 2.
int copiesOn(const Wave& w, int difficulty) {
    return w.isNormalEnemy + (difficulty >= 1 && w.isHardEnemy) +
           (difficulty >= 2 && w.isInsaneEnemy);
}

// Refusals of lists that cannot end: no enemy on a difficulty, or entries of harder
// difficulties that keep the schedule waiting after a difficulty's last enemy, when it may be
// gone and no later kill would complete the level. `clock` tells which entries share a clock
// (it restarts at the boss entry).
void refuseEndless(const std::vector<Placed>& list, const std::vector<int>& clock,
                   const std::string& label, std::vector<std::string>& warnings) {
    // Difficulty 2 includes every flag, so an entry that counts for nothing there counts nowhere,
    // and one line replaces three.
    bool any = false;
    for (const Placed& p : list)
        any = any || copiesOn(p.wave, 2) > 0;
    if (!any) {
        warnings.push_back(label + ": no enemy ever comes: the level can never end");
        return;
    }
    for (int d = 0; d < 3; ++d) {
        // The list's size stands for "no enemy found on this difficulty".
        std::size_t last = list.size();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (copiesOn(list[i].wave, d) > 0)
                last = i;
        const std::string on = std::string(" on ") + kDifficulties[d];
        if (last == list.size()) {
            warnings.push_back(label + ": no enemy comes" + on + ": the level can never end" + on);
            continue;
        }
        long long waitsUntil = -1;
        for (std::size_t i = last + 1; i < list.size(); ++i) {
            // Times compare only within one clock. After the boss entry the clock starts again at
            // 0, so a boss-clock entry at 0.5 s still has to be waited for, even if the last enemy
            // came at 60 s on the level clock. Entries at the same time as that enemy cause no
            // wait.
            const bool later =
                clock[i] != clock[last] ? list[i].ms > 0 : list[i].ms > list[last].ms;
            if (later)
                waitsUntil = std::max(waitsUntil, list[i].ms);
        }
        if (waitsUntil >= 0)
            warnings.push_back(label + ":" + on + " the last enemy (" +
                               list[last].wave.enemyToSpawn + " at " + decimal(list[last].ms) +
                               " s) comes before entries it does not spawn, timed up to " +
                               decimal(waitsUntil) + " s: it cannot end" + on +
                               " as written (the game ends it after that enemy); end the list "
                               "with a Normal enemy");
    }
}

} // namespace

// Every time passes through millis() and decimal(), which fixes its form. An empty list closes its
// bracket on the same line, as "wave": [].
std::string waveFileText(const WaveList& list) {
    const auto flag = [](bool b) { return b ? "true" : "false"; };
    std::string out = "{\n  \"wave\": [";
    for (std::size_t i = 0; i < list.wave.size(); ++i) {
        const Wave& w = list.wave[i];
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"enemyToSpawn\": " + inQuotes(w.enemyToSpawn) +
               ", \"spawnPointIndex\": " + std::to_string(w.spawnPointIndex) +
               ", \"timeOfSpawn\": " + decimal(millis(w.timeOfSpawn)) +
               ", \"isBoss\": " + flag(w.isBoss) + ", \"isNormalEnemy\": " + flag(w.isNormalEnemy) +
               ", \"isHardEnemy\": " + flag(w.isHardEnemy) +
               ", \"isInsaneEnemy\": " + flag(w.isInsaneEnemy) + "}";
    }
    out += list.wave.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

Compiled compile(std::string_view timelineText, std::string label, const Context& context) {
    Compiled c;
    eng::data::Problems problems;
    const std::vector<Formation> formations =
        readFormations(context.formationsText, context.formationsLabel, problems);
    const Reading reading{context, formations};

    // Entries on the level clock, the boss entry, then entries on the boss clock.
    std::vector<Placed> levelPart, bossPart;
    std::optional<Placed> bossEntry;
    // Level-clock events, kept by event until the boss entry's time is known.
    struct Pending {
        std::string path;
        std::vector<Placed> entries;
    };
    std::vector<Pending> pending;

    if (context.levelTrack == nullptr) {
        // The timeline text is not parsed in this case. The steps below run on empty lists, and
        // refuseEndless() adds its own line.
        problems.lines.push_back(label + ": the level track has no section layout; no waves "
                                         "will come");
    } else {
        eng::data::Document doc(timelineText, label, problems);
        Object root = doc.root();
        Value events = root["events"];
        if (doc.ok() && !events.present())
            root.problem("has no \"events\" list; no waves will come");
        for (const Value& item : events.items(kMaxEvents)) {
            std::optional<Object> o = item.object();
            if (!o)
                continue;
            // Position in the file decides the track, not time: events listed after an accepted
            // boss entry count on the boss track. A refused boss event does not switch it.
            const bool afterBoss = bossEntry.has_value();
            const TrackLayout* track = afterBoss ? context.bossTrack : context.levelTrack;
            EventOutcome e = reading.event(*o, track, afterBoss);
            if (!e.refusals.empty()) {
                o->problem(joined(e.refusals, "; ") + "; the event is left out");
                continue;
            }
            if (afterBoss) {
                // A further boss event also lands here, as an ordinary entry on the boss clock;
                // the clock does not restart again.
                bossPart.insert(bossPart.end(), e.entries.begin(), e.entries.end());
            } else if (e.entries.size() == 1 && e.entries[0].wave.isBoss) {
                bossEntry = e.entries[0];
            } else {
                pending.push_back({item.path(), std::move(e.entries)});
            }
        }
    }

    for (Pending& p : pending) {
        // One late enemy drops its whole event: with the boss at 90 s, a formation at 89.5 and
        // 90.5 s is left out. An enemy at exactly the boss's time stays and is listed before it.
        // Without a boss entry nothing is late.
        const auto late = std::find_if(p.entries.begin(), p.entries.end(), [&](const Placed& e) {
            return bossEntry && e.ms > bossEntry->ms;
        });
        if (late != p.entries.end()) {
            problems.lines.push_back(
                label + ": " + p.path + ": puts an enemy at " + decimal(late->ms) +
                " s, after the boss entry (" + decimal(bossEntry->ms) +
                " s), when the boss music already plays; list it after the boss entry, on the "
                "boss track; the event is left out");
            continue;
        }
        levelPart.insert(levelPart.end(), p.entries.begin(), p.entries.end());
    }

    // The spawner takes entries strictly in order, so each clock's part goes by time; entries
    // at the same time keep the timeline's order.
    const auto byTime = [](const Placed& a, const Placed& b) { return a.ms < b.ms; };
    // Sorted apart because the clocks differ: sorted together, an entry 2 s into the boss track
    // would come before one at 60 s of the level.
    std::stable_sort(levelPart.begin(), levelPart.end(), byTime);
    std::stable_sort(bossPart.begin(), bossPart.end(), byTime);
    std::vector<Placed> list = std::move(levelPart);
    // Runs parallel to `list`. The boss entry itself is timed on the level clock, so it gets 0,
    // and resize() gives 1 only to the entries added after it: three level entries, the boss and
    // two more make 0, 0, 0, 0, 1, 1.
    std::vector<int> clock(list.size(), 0);
    if (bossEntry) {
        list.push_back(*bossEntry);
        clock.push_back(0);
        list.insert(list.end(), bossPart.begin(), bossPart.end());
        clock.resize(list.size(), 1);
    }
    // Must come before the loop below, which moves the waves out of `list`.
    refuseEndless(list, clock, label, problems.lines);

    for (Placed& p : list)
        c.waves.wave.push_back(std::move(p.wave));
    // Added before the text is made, so the list and the file text both hold it.
    appendClosingEntry(c.waves);
    c.waveFileText = waveFileText(c.waves);
    c.errors = std::move(problems.lines);
    return c;
}

} // namespace content::timeline
