/*
 * Turns the JSON texts of the level table and its defaults into a LevelTable. The defaults are
 * read first into a base row; each level row starts as a copy of it and reads its own keys over
 * that copy. Rows are accepted one at a time, so a name is checked against the rows before it, and
 * the campaign comes last because its chapters look names up among the finished rows. Faults
 * become lines in the caller's list while reading goes on. The game's own table sits in one
 * static, filled on first use and replaced by a reload.
 */
#include "content/levels/level_table.hpp"

#include <algorithm>

#include "content/data/data_files.hpp"
#include "platform/core/log.hpp"
#include "platform/data/json_reader.hpp"

namespace content::levels {
namespace {

using eng::data::Object;
using eng::data::Value;

// Bounds that keep a typing slip from building an absurd level.
constexpr std::size_t kMaxLevels = 100;
constexpr std::size_t kMaxSpawnPoints = 64;
constexpr std::size_t kMaxPaths = 64;
// Serves twice: as the cap on one list of waypoints, and as the total for a whole path with its
// nested children.
constexpr std::size_t kMaxWaypoints = 256;
constexpr int kMaxWaypointDepth = 8;
constexpr int kMaxQuota = 100000;
constexpr float kMaxSeconds = 600.0f;
constexpr float kMaxMultiplier = 100.0f;
constexpr std::size_t kMaxUnlocks = 8;
constexpr std::size_t kMaxChapters = 9;
constexpr std::size_t kMaxChapterLevels = 9;

std::string textOf(Value v, std::string fallback) {
    return v.present() ? v.text(std::move(fallback)) : fallback;
}

// Each track falls back to what t already holds, so a row that names only its boss music keeps the
// level and victory tracks of the defaults.
void readTracks(Value value, Tracks& t) {
    if (std::optional<Object> o = value.object()) {
        t.level = textOf((*o)["level"], t.level);
        t.boss = textOf((*o)["boss"], t.boss);
        t.victory = textOf((*o)["victory"], t.victory);
    }
}

void readMultipliers(Value value, DifficultyValues& m) {
    std::optional<Object> o = value.object();
    if (!o)
        return;
    // Both helpers pass the field's current value as the fallback, so a multiplier the row leaves
    // out keeps its default. The whole-number fields share the same upper limit, 100.
    const auto f = [&](const char* key, float& field) {
        field = (*o)[key].number(field, 0.0f, kMaxMultiplier);
    };
    const auto i = [&](const char* key, int& field) {
        field = (*o)[key].whole(field, 0, static_cast<int>(kMaxMultiplier));
    };
    f("dModH_MaxHealth", m.dModH_MaxHealth);
    i("dModH_RuvuruzavDrop", m.dModH_RuvuruzavDrop);
    f("dModH_AttackDelay", m.dModH_AttackDelay);
    f("dModH_AttackSpeed", m.dModH_AttackSpeed);
    f("dModH_BulletVelocity", m.dModH_BulletVelocity);
    f("dModH_BulletStrength", m.dModH_BulletStrength);
    f("dModH_Speed", m.dModH_Speed);
    f("dModI_MaxHealth", m.dModI_MaxHealth);
    i("dModI_RuvuruzavDrop", m.dModI_RuvuruzavDrop);
    f("dModI_AttackDelay", m.dModI_AttackDelay);
    f("dModI_AttackSpeed", m.dModI_AttackSpeed);
    f("dModI_BulletVelocity", m.dModI_BulletVelocity);
    f("dModI_BulletStrength", m.dModI_BulletStrength);
    f("dModI_Speed", m.dModI_Speed);
}

void readSpawnPoints(Value value, std::vector<eng::Vec3>& points) {
    if (!value.present())
        return;
    if (!value.isList()) {
        value.problem("must be a list of [x, y, z]; the default points are used");
        return;
    }
    // Gathered apart and swapped in whole: a row's list replaces the default points, it does not
    // add to them.
    std::vector<eng::Vec3> read;
    // A broken point keeps its place, at the origin, so the indices of the others hold.
    for (const Value& p : value.items(kMaxSpawnPoints))
        read.push_back(p.vec3({}));
    points = std::move(read);
}

// A waypoint is [x, y, z], or {"at": [x, y, z], "children": [...]}.
bool readWaypoint(const Value& value, int depth, std::size_t& budget, Waypoint& out) {
    // The budget is shared by reference through the whole recursion, so it counts the points of
    // every branch of a path together. With 256 to spend, a first point with 256 children takes
    // one, its first 255 children take the rest, and the last child is reported and left out.
    if (budget == 0) {
        value.problem("one waypoint too many (a path holds at most " +
                      std::to_string(kMaxWaypoints) + "); left out");
        return false;
    }
    // Spent before the shape is known, so an entry that turns out to be neither a list nor an
    // object uses up a place too.
    --budget;
    if (value.isList()) {
        out.at = value.vec3({});
        return true;
    }
    std::optional<Object> o = value.object();
    if (!o)
        return false;
    out.at = (*o)["at"].vec3({});
    Value children = (*o)["children"];
    if (!children.present())
        return true;
    // Top-level points have depth 1, so a point at depth 8 is still kept but its children are not
    // read. It returns true because only the children are lost.
    if (depth >= kMaxWaypointDepth) {
        children.problem("nests deeper than " + std::to_string(kMaxWaypointDepth) +
                         " levels; left out");
        return true;
    }
    // A child that cannot be read is dropped alone; its siblings and its parent stay.
    for (const Value& c : children.items(kMaxWaypoints)) {
        Waypoint w;
        if (readWaypoint(c, depth + 1, budget, w))
            out.children.push_back(std::move(w));
    }
    return true;
}

// An object of paths replaces the default paths as a whole, even if it names fewer. A value that
// is no object leaves them as they were.
void readPaths(Value value, std::vector<Path>& paths) {
    std::optional<Object> o = value.object();
    if (!o)
        return;
    std::vector<Path> read;
    for (const std::string& name : o->keys()) {
        // Counts the paths kept, not the keys seen: a key skipped for not being a list takes none
        // of the 64 places.
        if (read.size() == kMaxPaths) {
            o->problem("holds more than " + std::to_string(kMaxPaths) +
                       " paths; the rest are "
                       "left out");
            break;
        }
        Value list = (*o)[name];
        if (!list.isList()) {
            list.problem("must be a list of waypoints; the path is left out");
            continue;
        }
        Path p{name, {}};
        // Fresh for each path, so a long path takes nothing from the next one.
        std::size_t budget = kMaxWaypoints;
        for (const Value& w : list.items(kMaxWaypoints)) {
            Waypoint point;
            if (readWaypoint(w, 1, budget, point))
                p.waypoints.push_back(std::move(point));
        }
        read.push_back(std::move(p));
    }
    paths = std::move(read);
}

void readDestinations(Value value, LevelRow& row) {
    if (std::optional<Object> o = value.object()) {
        row.destinationL = (*o)["DestinationL"].vec3(row.destinationL);
        row.destinationR = (*o)["DestinationR"].vec3(row.destinationR);
    }
}

void readEscapeBoundary(Value value, EscapeBoundary& b) {
    if (std::optional<Object> o = value.object()) {
        b.center = (*o)["center"].vec3(b.center);
        b.size = (*o)["size"].vec3(b.size);
        // Tested on the merged size, whether it came from this object or was there before. One bad
        // axis resets all three, to the 20 by 10 by 30 that EscapeBoundary is declared with.
        if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0) {
            (*o)["size"].problem("must be positive on every axis; the default is used");
            b.size = EscapeBoundary{}.size;
        }
    }
}

// Quotas are not among the shared settings, so they start at 0 in every row. Each difficulty is
// read on its own: a fault in Hard does not touch Normal or Insane.
void readQuotas(Value value, std::array<Quotas, 3>& quotas) {
    std::optional<Object> o = value.object();
    if (!o)
        return;
    const char* names[] = {"Normal", "Hard", "Insane"};
    for (std::size_t d = 0; d < 3; ++d) {
        Value three = (*o)[names[d]];
        if (!three.present()) {
            o->problem(std::string("has no ") + names[d] + " quotas; they stay 0");
            continue;
        }
        // The exact length is required before the loop below indexes items 0 to 2.
        if (!three.isList() || three.raw()->size() != 3) {
            three.problem("must list the one-, two- and three-star quotas; they stay 0");
            continue;
        }
        // The order is checked only if the three numbers raised no problem of their own; otherwise
        // a quota left at 0 would be reported a second time, as 10, 0, 30 falls after the first
        // star. Equal neighbours such as 10, 10, 20 pass, and a falling list is reported but kept.
        const std::size_t before = o->problemCount();
        const std::vector<Value> items = three.items(3);
        for (std::size_t star = 0; star < 3; ++star)
            quotas[d][star] = items[star].whole(quotas[d][star], 0, kMaxQuota);
        if (o->problemCount() == before && !std::is_sorted(quotas[d].begin(), quotas[d].end()))
            three.problem("quotas must not fall from one star to the next");
    }
}

// What the defaults file and a row share; a row reads over the defaults.
void readSettings(Object& o, LevelRow& row) {
    // The readers here keep what the row already holds when a key is absent, which lets one
    // function serve both passes: a vDuration of 5 in the defaults lands in the base row, and a
    // level row without that key still has 5 after its own pass.
    readTracks(o["tracks"], row.tracks);
    row.vDuration = o["vDuration"].number(row.vDuration, 0.0f, kMaxSeconds);
    readSpawnPoints(o["spawnPoints"], row.spawnPoints);
    readDestinations(o["destinations"], row);
    readPaths(o["paths"], row.paths);
    readEscapeBoundary(o["escapeBoundary"], row.escapeBoundary);
    readMultipliers(o["difficulty"], row.multipliers);
    readPowerUpSettings(o["powerUp"], row.powerUp);
}

// Joined without padding or separator: chapter 0 and number 1 make "Level01", chapter 1 and number
// 12 make "Level112". The name stays unambiguous while a chapter is a single digit, as readRow's
// range of 0 to 9 asks.
std::string levelName(int chapter, int number) {
    return "Level" + std::to_string(chapter) + std::to_string(number);
}

// False means the row must not be added, and what it holds by then is unfinished. Only a value
// that is no object, a missing name or a taken name leads there; later faults are reported and the
// row is kept. The table holds just the rows accepted so far, so of two rows with one name the
// first wins.
bool readRow(const Value& value, const LevelRow& defaults, const LevelTable& table, LevelRow& row) {
    std::optional<Object> o = value.object();
    if (!o)
        return false;
    row = defaults;
    row.name = textOf((*o)["name"], "");
    // A row left out is one fault, not one per key it holds.
    if (row.name.empty()) {
        o->problem("has no name; the level is left out");
        o->keys();
        return false;
    }
    if (table.find(row.name) != nullptr) {
        (*o)["name"].problem("\"" + row.name + "\" is already a level; this row is left out");
        o->keys();
        return false;
    }
    row.chapter = (*o)["chapter"].whole(row.chapter, 0, 9);
    row.number = (*o)["number"].whole(row.number, 1, 99);
    // A mismatch is only reported: the row keeps its name, chapter and number as read. The name is
    // what lookups go by, the chapter is what groups rows when there is no campaign block.
    if (levelName(row.chapter, row.number) != row.name)
        o->problem("chapter " + std::to_string(row.chapter) + " and number " +
                   std::to_string(row.number) + " make \"" + levelName(row.chapter, row.number) +
                   "\", not \"" + row.name + "\"");
    readSettings(*o, row);
    // Must follow readSettings, so that a track named by the row or by the defaults comes before
    // the level's own name.
    if (row.tracks.level.empty())
        row.tracks.level = row.name;
    row.timeline = textOf((*o)["timeline"], "");
    row.waveFile = textOf((*o)["waveFile"], "");
    // The two are equal when both are empty or both are set, the two cases to report; exactly one
    // set is the normal case.
    if (row.timeline.empty() == row.waveFile.empty())
        o->problem(row.timeline.empty()
                       ? "names neither a timeline nor a waveFile: no waves will come"
                       : "names both a timeline and a waveFile: the timeline is used");
    // Only a row naming itself is caught here. The target may be a row further down, which the
    // table does not hold yet.
    row.nextLevel = textOf((*o)["nextLevel"], "");
    if (!row.name.empty() && row.nextLevel == row.name) {
        o->problem("names itself as its nextLevel: the campaign would never leave it; it ends "
                   "the campaign instead");
        row.nextLevel.clear();
    }
    for (const Value& key : (*o)["alsoUnlocks"].items(kMaxUnlocks))
        if (std::string k = key.text(""); !k.empty())
            row.alsoUnlocks.push_back(std::move(k));
    if (!o->has("quotas"))
        o->problem("has no quotas; every quota stays 0");
    readQuotas((*o)["quotas"], row.quotas);
    return true;
}

void readChapter(const Value& value, const LevelTable& table, run::Campaign& campaign) {
    std::optional<Object> o = value.object();
    if (!o)
        return;
    run::Chapter chapter;
    if (std::optional<Object> title = (*o)["title"].object()) {
        chapter.english = (*title)["en"].text("");
        chapter.french = (*title)["fr"].text(chapter.english);
    }
    chapter.listedBy = textOf((*o)["listedBy"], "");
    // Gives each level at most one listed place. chapterOf looks through the chapters already
    // added, positionOf through the one being read, which is not in the campaign yet; a level
    // listed twice in one chapter is taken the first time and reported the second.
    const auto isLevel = [&](const Value& v, const std::string& name) {
        if (table.find(name) != nullptr && campaign.chapterOf(name) < 0 &&
            chapter.positionOf(name) < 0)
            return true;
        v.problem("\"" + name + "\" is " +
                  (table.find(name) == nullptr ? "no level of the table"
                                               : "already a place of the campaign") +
                  "; left out");
        return false;
    };
    for (const Value& item : (*o)["levels"].items(kMaxChapterLevels))
        if (std::string name = item.text(""); !name.empty() && isLevel(item, name))
            chapter.levels.push_back(std::move(name));
    // Tested before the finale is read, so a finale alone does not make a chapter.
    if (chapter.levels.empty()) {
        o->problem("lists no level; the chapter is left out");
        o->keys();
        return;
    }
    // Read after the levels, so a level already listed in this chapter is refused as its finale.
    const Value finale = (*o)["finale"];
    if (std::string name = textOf(finale, ""); !name.empty() && isLevel(finale, name))
        chapter.finale = std::move(name);
    campaign.chapters.push_back(std::move(chapter));
}

// Without a campaign block every row's chapter is one, its levels in table order, untitled.
run::Campaign campaignOfRows(const LevelTable& table) {
    run::Campaign out;
    for (const LevelRow& row : table.rows) {
        // Usable as an index because readRow asks for a chapter from 0 to 9.
        const auto c = static_cast<std::size_t>(row.chapter);
        // Untitled: the menu names them "Chapter N" from the texts table.
        if (out.chapters.size() <= c)
            out.chapters.resize(c + 1);
        out.chapters[c].levels.push_back(row.name);
    }
    // Gaps go only once all rows are placed, since the loop uses the chapter number as the index.
    // Rows in chapters 0 and 2 make three entries; the empty middle one is removed and chapter 2
    // ends up at index 1.
    std::erase_if(out.chapters, [](const run::Chapter& c) { return c.levels.empty(); });
    return out;
}

void readCampaign(Object& root, LevelTable& table) {
    if (!root.has("campaign"))
        table.campaign = campaignOfRows(table);
    else if (std::optional<Object> block = root["campaign"].object()) {
        for (const Value& c : (*block)["chapters"].items(kMaxChapters))
            readChapter(c, table, table.campaign);
        if (table.campaign.chapters.empty())
            block->problem("has no chapter: no level can be chosen");
    }
    // Runs with or without a campaign block, since unlocks belong to the rows. The next level goes
    // in ahead of the further keys.
    for (const LevelRow& row : table.rows) {
        std::vector<std::string>& keys = table.campaign.unlocks[row.name];
        if (!row.nextLevel.empty())
            keys.push_back(row.nextLevel);
        keys.insert(keys.end(), row.alsoUnlocks.begin(), row.alsoUnlocks.end());
    }
}

} // namespace

// The pointer leads into rows, so it holds only until rows grows or the table is replaced.
const LevelRow* LevelTable::find(std::string_view name) const {
    for (const LevelRow& r : rows)
        if (r.name == name)
            return &r;
    return nullptr;
}

LevelTable readLevelTable(std::string_view table, std::string_view defaults,
                          eng::data::Problems& problems, std::string tableLabel,
                          std::string defaultsLabel) {
    LevelRow base;
    // Without a defaults text the base row keeps the values LevelRow is declared with.
    if (!defaults.empty()) {
        eng::data::Document doc(defaults, std::move(defaultsLabel), problems);
        Object root = doc.root();
        readSettings(root, base);
    }
    LevelTable out;
    eng::data::Document doc(table, std::move(tableLabel), problems);
    Object root = doc.root();
    Value list = root["levels"];
    if (!list.isList()) {
        root.problem("has no \"levels\" list: no level can be played");
        root.allow("campaign");
        return out;
    }
    // The table being filled is handed to readRow as well, which is how a repeated name is
    // noticed.
    for (const Value& item : list.items(kMaxLevels)) {
        LevelRow row;
        if (readRow(item, base, out, row))
            out.rows.push_back(std::move(row));
    }
    readCampaign(root, out);
    return out;
}

// Both files are fetched before either is judged, so one run reports both if both are missing.
// Missing defaults cost one line and reading goes on; a missing table ends it with an empty
// result.
LevelTable readLevelTable(eng::data::Problems& problems) {
    const std::optional<std::string> table = dataFileOrBuiltIn(kTableFile, problems.lines);
    const std::optional<std::string> defaults = dataFileOrBuiltIn(kDefaultsFile, problems.lines);
    if (!defaults)
        problems.lines.push_back(dataFileLabel(kDefaultsFile) + " " + dataFileFault(kDefaultsFile) +
                                 "; levels use built-in values");
    if (!table) {
        problems.lines.push_back(dataFileLabel(kTableFile) + " " + dataFileFault(kTableFile) +
                                 ": no level can be played");
        return {};
    }
    return readLevelTable(*table, defaults.value_or(""), problems, dataFileLabel(kTableFile),
                          dataFileLabel(kDefaultsFile));
}

namespace {
std::optional<LevelTable>& cachedLevels() {
    static std::optional<LevelTable> table;
    return table;
}
} // namespace

// Loads on the first call. The reference stays on the same cached table across a reload, but a row
// pointer or row reference taken from it does not survive one.
const LevelTable& gameLevels() {
    if (!cachedLevels())
        reloadGameLevels();
    return *cachedLevels();
}

void reloadGameLevels() {
    eng::data::Problems problems;
    cachedLevels() = readLevelTable(problems);
    eng::data::warnOnePerCause(problems.lines);
}

} // namespace content::levels
