/*
 * Turns the JSON text of a wave file into a WaveList and a list of problem lines, and can close a
 * finished list with an entry that spawns nothing. readWaveFile parses the text, finds the "wave"
 * array and passes its elements one by one to readEntry, which fills a Wave and returns the
 * reasons it can't be used, with lesser remarks kept apart. Entries without such reasons join the
 * list in file order. Nothing is shared between calls: results travel through return values and
 * reference parameters. appendClosingEntry is a separate step for the caller, to be run once the
 * list is complete.
 */
#include "enemies/wave_file.hpp"

#include <array>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/data/json_reader.hpp"

namespace {

using nlohmann::json;

// Serves only to spot unknown names; the reading in readEntry uses its own literals. A new field
// has to be added in both places, or it would be read and still reported as ignored.
constexpr std::array<std::string_view, 7> kFields = {
    "enemyToSpawn",  "spawnPointIndex", "timeOfSpawn",  "isBoss",
    "isNormalEnemy", "isHardEnemy",     "isInsaneEnemy"};

std::string inQuotes(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out += s;
    out += '"';
    return out;
}

std::string wrongType(std::string_view field, std::string_view wanted, const json& value) {
    return std::string(field) + " must be " + std::string(wanted) + ", not " +
           std::string(value.type_name());
}

// Fills one entry; returns what makes it unusable (empty when it can be used) and adds notes
// that do not stop it to `notes`.
std::vector<std::string> readEntry(const json& item, const WaveFileCheck& check, Wave& out,
                                   std::vector<std::string>& notes) {
    // Faults are gathered instead of returning at the first, so a single problem line can name
    // everything wrong with the entry.
    std::vector<std::string> wrong;
    if (!item.is_object()) {
        wrong.push_back(std::string("is ") + item.type_name() + ", not an object");
        return wrong;
    }
    for (const auto& [key, value] : item.items()) {
        bool known = false;
        // The match is exact, including case: "isboss" earns a note, while the entry stays usable
        // with isBoss at false.
        for (std::string_view f : kFields)
            known = known || key == f;
        if (!known)
            notes.push_back("unknown field " + inQuotes(key) + " is ignored");
    }

    if (auto it = item.find("enemyToSpawn"); it == item.end()) {
        wrong.push_back("enemyToSpawn is missing");
    } else if (!it->is_string()) {
        wrong.push_back(wrongType("enemyToSpawn", "a text", *it));
    } else {
        out.enemyToSpawn = it->get<std::string>();
        // An unset std::function tests false, which skips the check; calling it while empty would
        // throw.
        if (check.templateExists && !check.templateExists(out.enemyToSpawn))
            wrong.push_back("enemyToSpawn " + inQuotes(out.enemyToSpawn) +
                            " names no enemy template");
    }

    if (auto it = item.find("spawnPointIndex"); it == item.end()) {
        wrong.push_back("spawnPointIndex is missing");
    } else if (!it->is_number_integer()) {
        wrong.push_back(wrongType("spawnPointIndex", "a whole number", *it));
    } else {
        // The range is tested in 64 bits before narrowing, since a cast alone could turn a bad
        // index into a good one: 4294967296 would become 0. The parser holds non-negative whole
        // numbers as unsigned, so those need only the upper limit and negative ones only the
        // lower.
        const bool fits =
            it->is_number_unsigned()
                ? it->get<std::uint64_t>() <=
                      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                : it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min();
        // Taken from the JSON value because out.spawnPointIndex stays 0 when the number doesn't
        // fit, and the message must show what the file holds.
        const std::string shown = it->dump();
        if (fits)
            out.spawnPointIndex = static_cast<std::int32_t>(it->get<std::int64_t>());
        // A negative index is refused even when the count is unknown (-1); only the upper limit
        // then goes unchecked. With a count of 4, indices 0 to 3 pass and 4 is reported as outside
        // "the 4 spawn points (0 to 3)".
        const bool inside =
            fits && out.spawnPointIndex >= 0 &&
            (check.spawnPointCount < 0 || out.spawnPointIndex < check.spawnPointCount);
        if (!inside) {
            std::string range = "the spawn points";
            if (check.spawnPointCount == 0)
                range += " (the level has none)";
            else if (check.spawnPointCount > 0)
                range = "the " + std::to_string(check.spawnPointCount) + " spawn points (0 to " +
                        std::to_string(check.spawnPointCount - 1) + ")";
            wrong.push_back("spawnPointIndex " + shown + " is outside " + range);
        }
    }

    if (auto it = item.find("timeOfSpawn"); it == item.end())
        wrong.push_back("timeOfSpawn is missing");
    else if (!it->is_number())
        wrong.push_back(wrongType("timeOfSpawn", "a number", *it));
    else
        out.timeOfSpawn = it->get<float>();

    // A mark that is left out is a mark not set.
    auto flag = [&](const char* name, bool& field) {
        auto it = item.find(name);
        if (it == item.end())
            return;
        // A mark that is present must be a real boolean: 1, "true" or null rules the entry out,
        // although leaving the mark out does not.
        if (it->is_boolean())
            field = it->get<bool>();
        else
            wrong.push_back(wrongType(name, "true or false", *it));
    };
    flag("isBoss", out.isBoss);
    flag("isNormalEnemy", out.isNormalEnemy);
    flag("isHardEnemy", out.isHardEnemy);
    flag("isInsaneEnemy", out.isInsaneEnemy);
    return wrong;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

} // namespace

WaveFileReading readWaveFile(std::string_view text, std::string_view fileName,
                             const WaveFileCheck& check) {
    WaveFileReading r;
    const std::string file = "Wave file " + std::string(fileName);
    // With exceptions turned off, a syntax error comes back as a discarded value. Text nested too
    // deep is given the same value without being parsed, so one test below handles both.
    const json doc = eng::data::nestedTooDeep(text) ? json(json::value_t::discarded)
                                                    : json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        r.problems.push_back(file + " can't be read: " + eng::data::parseError(text) +
                             ". No waves will come.");
        return r;
    }
    const auto list = doc.is_object() ? doc.find("wave") : doc.end();
    if (list == doc.end() || !list->is_array()) {
        r.problems.push_back(file + " has no \"wave\" list. No waves will come.");
        return r;
    }

    bool timeCanRestart = false; // after a boss entry the music, and so the clock, starts again
    float previousTime = 0.0f;
    std::size_t count = list->size();
    // The limit cuts the loop, not the file: of 2500 entries, 0 to 1999 are read and a single
    // problem line covers the rest.
    if (count > kMaxWaveEntries) {
        r.problems.push_back(file + " holds " + std::to_string(count) + " entries, more than the " +
                             std::to_string(kMaxWaveEntries) +
                             " a wave file may hold; the rest are left out.");
        count = kMaxWaveEntries;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Counts from 0 by position in the file, so the number still points at the right entry
        // after earlier ones were left out.
        const std::string where = file + ", entry " + std::to_string(i) + ": ";
        Wave w;
        std::vector<std::string> notes;
        const std::vector<std::string> wrong = readEntry((*list)[i], check, w, notes);
        for (const std::string& n : notes)
            r.problems.push_back(where + n + ".");
        if (!wrong.empty()) {
            r.problems.push_back(where + joined(wrong) + "; the entry is left out.");
            continue;
        }
        // Compares with the last entry kept, as a skipped one never reaches the updates below.
        // Times 10 then 5 give a note, but the second entry is kept; if the first is a boss entry,
        // 5 is accepted silently. The test for an empty list stops the initial 0 from passing for
        // a previous time.
        if (!r.list.wave.empty() && !timeCanRestart && w.timeOfSpawn < previousTime)
            r.problems.push_back(where + "timeOfSpawn " + (*list)[i]["timeOfSpawn"].dump() +
                                 " is earlier than the entry before it; it comes as soon as "
                                 "its turn does.");
        timeCanRestart = w.isBoss;
        previousTime = w.timeOfSpawn;
        r.list.wave.push_back(std::move(w));
    }
    return r;
}

void appendClosingEntry(WaveList& list) {
    if (list.wave.empty())
        return;
    const Wave& last = list.wave.back();
    if (!last.isBoss && !last.isNormalEnemy && !last.isHardEnemy && !last.isInsaneEnemy)
        return;
    // A copy, because `last` refers into the vector and push_back may move its storage. A last
    // entry at 90 seconds gives a closing entry at 90, a boss entry at 90 gives one at 0.
    Wave close = last;
    // After a boss entry the clock starts again from the beginning of the boss music.
    if (close.isBoss)
        close.timeOfSpawn = 0;
    close.spawnPointIndex = 0;
    close.isBoss = false;
    close.isNormalEnemy = close.isHardEnemy = close.isInsaneEnemy = false;
    list.wave.push_back(std::move(close));
}
