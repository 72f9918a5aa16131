#include "platform/backend/sqlite/sqlite_store.hpp"

#include "platform/core/log.hpp"
#include "platform/store/store_text.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace fs = std::filesystem;

namespace {

// Type codes stored in the type column. Never renumber: they are in players' files.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// A second copy of the game writing at the same moment holds the lock for microseconds; wait a
// little for it rather than fail the write, but never long enough to stall a frame badly.
constexpr int kBusyTimeoutMs = 100;
// The save at exit is the last chance for what is still behind: it waits this long for another
// writer's lock to go before giving up.
constexpr int kExitWaitMs = 3000;

// quick_check reads every page; preference files are a few pages, so only a file far larger
// than expected skips it (reading every row still runs).
constexpr int kQuickCheckMaxPages = 1024;

// The value column has no declared type so SQLite keeps each value exactly as bound: a REAL
// column would store -0.0f as the integer 0.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs("
                                     "key TEXT PRIMARY KEY NOT NULL, "
                                     "type INTEGER NOT NULL, "
                                     "value) WITHOUT ROWID";
// Every write counts up "generation", so a file whose count is below its last-good backup's has
// gone back in time (a stale or foreign -wal replayed into it).
constexpr const char* kCreateMeta = "CREATE TABLE IF NOT EXISTS store_meta("
                                    "name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                                    "WITHOUT ROWID; "
                                    "INSERT OR IGNORE INTO store_meta VALUES('generation', 0)";
constexpr const char* kBumpGeneration =
    "UPDATE store_meta SET value = value + 1 WHERE name = 'generation'";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

enum class Outcome { Damaged, Behind, Unavailable };

// What is wrong with the file and whether that is the file's fault (moved aside: damaged, or
// older than its last-good backup) or the system's (left alone, memory only).
struct Problem {
    Outcome outcome;
    std::string reason;
};

bool isDamage(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return true;
    default:
        return false;
    }
}

Problem problemFrom(sqlite3* db, int code, std::string_view doing) {
    std::string reason = std::string(doing) + ": " + sqlite3_errmsg(db);
    return {isDamage(code) ? Outcome::Damaged : Outcome::Unavailable, std::move(reason)};
}

Problem damaged(std::string reason) {
    return {Outcome::Damaged, std::move(reason)};
}

std::string inQuotes(std::string_view key) {
    // Built by appending: "'" + key + "'" trips a false -Wrestrict in GCC 12 at -O3.
    std::string out;
    out.reserve(key.size() + 2);
    out += '\'';
    out += key;
    out += '\'';
    return out;
}

// sqlite3_bind_text reads a null pointer as SQL NULL, and an empty string_view may carry one.
const char* textData(std::string_view text) {
    return text.data() != nullptr ? text.data() : "";
}

// The value of a row as the game stored it, or nothing when the row is not one we could
// have written.
std::optional<StoredValue> readValue(int type, sqlite3_stmt* row, int column) {
    const int storage = sqlite3_column_type(row, column);
    switch (type) {
    case kTypeInt: {
        // A whole number stored as REAL (another tool's edit) is still that number.
        if (storage == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(row, column);
            if (d != std::trunc(d) || d < std::numeric_limits<std::int32_t>::min() ||
                d > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return StoredValue{static_cast<std::int32_t>(d)};
        }
        if (storage != SQLITE_INTEGER)
            return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(row, column);
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return StoredValue{static_cast<std::int32_t>(v)};
    }
    case kTypeFloat: {
        // SQLite turns a bound NaN into NULL.
        if (storage == SQLITE_NULL)
            return StoredValue{std::numeric_limits<float>::quiet_NaN()};
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
            return std::nullopt;
        const double v = sqlite3_column_double(row, column);
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
            return std::nullopt;
        const auto f = static_cast<float>(v);
        if (static_cast<double>(f) != v)
            return std::nullopt;
        return StoredValue{f};
    }
    case kTypeString: {
        if (storage != SQLITE_TEXT)
            return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        const int bytes = sqlite3_column_bytes(row, column);
        return StoredValue{std::string(text != nullptr ? text : "", static_cast<size_t>(bytes))};
    }
    default:
        return std::nullopt;
    }
}

std::string timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(now - day)};
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d%02u%02u-%02d%02d%02d",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text.data();
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

// SQLite's companion files. A stale -wal or -journal left next to a new file would be replayed
// into it, so they travel with the damaged file.
constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

// Renames the file and its companions to a name no earlier damaged file uses. Nothing is ever
// deleted: the player's data may still be recoverable by hand.
std::optional<fs::path> moveAside(const fs::path& path, std::string& error) {
    const fs::path base = withSuffix(path, ".damaged-" + timestamp());
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(withSuffix(target, "-wal"), ec); ++n) {
        if (n > 1000) {
            error = "no free name next to " + base.string();
            return std::nullopt;
        }
        target = withSuffix(withSuffix(base, "-"), std::to_string(n));
    }
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (std::string_view companion : kCompanions) {
        const fs::path from = withSuffix(path, companion);
        if (!fs::exists(from, ec))
            continue;
        fs::rename(from, withSuffix(target, companion), ec);
        if (ec) {
            error = "moved it to " + target.string() + " but not " + from.string() + ": " +
                    ec.message();
            return std::nullopt;
        }
    }
    return target;
}

} // namespace

struct SqliteStore::Connection {
    // Declared first so it is closed after the statements are finalized.
    Database db;
    Statement upsert;
    Statement deleteAll;
    Statement bump;
    Statement begin;
    Statement commit;
    Statement rollback;

    int exec(const char* sql) { return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr); }

    int prepare(const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        const int rc =
            sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc;
    }

    // Why the last failed write failed, kept apart from errors of the clean-up after it.
    std::string error;

    // Steps a statement that returns no rows and leaves it ready for the next use.
    bool run(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE)
            error = sqlite3_errmsg(db.get());
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    }

    // One write with the generation's count, both or neither.
    template <typename Body> bool transaction(Body&& body) {
        if (!run(begin.get()))
            return false;
        if (body() && run(bump.get()) && run(commit.get()))
            return true;
        const std::string cause = error;
        if (sqlite3_get_autocommit(db.get()) == 0)
            run(rollback.get());
        error = cause;
        return false;
    }

    bool write(std::string_view key, const StoredValue& value) {
        return transaction([&] {
            sqlite3_stmt* s = upsert.get();
            sqlite3_bind_text64(s, 1, textData(key), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                sqlite3_bind_int(s, 2, kTypeInt);
                sqlite3_bind_int(s, 3, *i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(s, 2, kTypeFloat);
                if (std::isnan(*f))
                    sqlite3_bind_null(s, 3);
                else
                    sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const auto& text = std::get<std::string>(value);
                sqlite3_bind_int(s, 2, kTypeString);
                sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            return run(s);
        });
    }

    bool clear() {
        return transaction([&] { return run(deleteAll.get()); });
    }
};

namespace {

struct Opened {
    std::unique_ptr<SqliteStore::Connection> connection;
    MemoryStore values;
    std::optional<Problem> problem;
    // The file's count of writes as found; -1 for a file written before the store counted.
    sqlite3_int64 generation = -1;
};

// Reads every row the game can read. A row it cannot (a type from a newer version, a value of
// the wrong kind) is skipped with a warning and stays in the file untouched: its key reads its
// default until the game writes that key again.
std::optional<Problem> loadRows(sqlite3* db, MemoryStore& values, const fs::path& path) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(raw);
        return damaged(std::string("unexpected table layout: ") + sqlite3_errmsg(db));
    }
    Statement select(raw);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(select.get(), 0));
        const std::string key(text != nullptr ? text : "",
                              static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
        const int type = sqlite3_column_int(select.get(), 1);
        std::optional<StoredValue> value;
        if (sqlite3_column_type(select.get(), 0) == SQLITE_TEXT)
            value = readValue(type, select.get(), 2);
        if (!value) {
            log::warning("preferences file " + path.string() + ": the row of " +
                         inQuotes(printableText(key)) + " (type " + std::to_string(type) +
                         ") cannot be read; it is skipped, its default is used, and the row " +
                         "is left in the file");
            continue;
        }
        values.put(key, std::move(*value));
    }
    if (rc != SQLITE_DONE)
        return problemFrom(db, rc, "reading preferences");
    return std::nullopt;
}

// Prepares and takes the first step of a query, leaving the statement in out for its columns.
int queryRow(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    out.reset(raw);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(raw);
    return rc;
}

sqlite3_int64 readGeneration(sqlite3* db) {
    Statement row;
    if (queryRow(db, "SELECT value FROM store_meta WHERE name = 'generation'", row) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int64(row.get(), 0);
}

// Whether the file holds our table: a new (empty) file does not, any other file must.
std::optional<Problem> checkSchema(sqlite3* db, bool& hasTable) {
    Statement schema;
    const int rc = queryRow(db,
                            "SELECT count(*), coalesce(sum(type = 'table' AND name = 'prefs'), 0) "
                            "FROM sqlite_master",
                            schema);
    if (rc != SQLITE_ROW)
        return problemFrom(db, rc, "reading the schema");
    hasTable = sqlite3_column_int(schema.get(), 1) == 1;
    if (sqlite3_column_int(schema.get(), 0) > 0 && !hasTable)
        return damaged("not a preferences file (no prefs table)");
    return std::nullopt;
}

std::optional<Problem> checkIntegrity(sqlite3* db) {
    Statement pages;
    int rc = queryRow(db, "PRAGMA page_count", pages);
    if (rc != SQLITE_ROW)
        return problemFrom(db, rc, "reading the size");
    if (sqlite3_column_int64(pages.get(), 0) > kQuickCheckMaxPages)
        return std::nullopt;

    // A healthy file answers one "ok" row; a damaged one a few lines of findings.
    Statement check;
    std::string findings;
    for (rc = queryRow(db, "PRAGMA quick_check(4)", check); rc == SQLITE_ROW;
         rc = sqlite3_step(check.get())) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string text = line != nullptr ? line : "";
        if (text != "ok")
            findings += (findings.empty() ? "" : "; ") + text;
    }
    if (rc != SQLITE_DONE)
        return problemFrom(db, rc, "checking integrity");
    if (findings.empty())
        return std::nullopt;
    for (char& c : findings)
        if (c == '\n')
            c = ' ';
    return damaged("integrity check failed: " + findings);
}

// WAL with synchronous=NORMAL: a committed set is in the -wal file (handed to the OS) before set
// returns, so it survives the game being killed at any moment. Only an OS crash or power cut can
// drop the last few sets, and never corrupts the file. FULL would add an fsync to every set,
// milliseconds on phone flash while a volume slider is being dragged.
int prepareForWrites(SqliteStore::Connection& c) {
    int rc = c.exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK)
        rc = c.exec("PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK)
        rc = c.exec(kCreateTable);
    if (rc == SQLITE_OK)
        rc =
            c.prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                      c.upsert);
    // Only when missing: the check reads, so a file another writer holds still opens.
    if (rc == SQLITE_OK && readGeneration(c.db.get()) < 0)
        rc = c.exec(kCreateMeta);
    if (rc == SQLITE_OK)
        rc = c.prepare("DELETE FROM prefs", c.deleteAll);
    if (rc == SQLITE_OK)
        rc = c.prepare(kBumpGeneration, c.bump);
    if (rc == SQLITE_OK)
        rc = c.prepare("BEGIN IMMEDIATE", c.begin);
    if (rc == SQLITE_OK)
        rc = c.prepare("COMMIT", c.commit);
    if (rc == SQLITE_OK)
        rc = c.prepare("ROLLBACK", c.rollback);
    return rc;
}

// No preferences file comes near this; a bigger one, or a folder, pipe or device in its place, is
// left alone and the run keeps its preferences in memory.
constexpr unsigned long long kLargestStore = 64ull << 20;

std::optional<Problem> notAStoreFile(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt; // not there yet: it is created
    if (!S_ISREG(st.st_mode))
        return Problem{Outcome::Unavailable, "it is not a file"};
    if (static_cast<unsigned long long>(st.st_size) > kLargestStore)
        return Problem{Outcome::Unavailable,
                       "it is larger than the 64 MB a preferences file may be"};
    return std::nullopt;
}

// Opens and checks the file. Reads everything before writing anything, so a damaged file is
// left byte for byte as it was found. A file that has counted fewer writes than `floor` (the
// last-good backup's count) has gone back in time.
Opened openFile(const fs::path& path, sqlite3_int64 floor = -1) {
    Opened out;
    if ((out.problem = notAStoreFile(path)))
        return out;
    auto connection = std::make_unique<SqliteStore::Connection>();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.string().c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection->db.reset(db);
    if (rc != SQLITE_OK) {
        out.problem = problemFrom(db, rc, "opening");
        return out;
    }
    // Closing a WAL file checkpoints into it; not while it may still turn out damaged.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // At start a lock is waited for as long as at exit; from then on, briefly.
    sqlite3_busy_timeout(db, kExitWaitMs);

    bool hasTable = false;
    out.problem = checkSchema(db, hasTable);
    if (!out.problem)
        out.problem = checkIntegrity(db);
    if (!out.problem && hasTable)
        out.problem = loadRows(db, out.values, path);
    out.generation = readGeneration(db);
    if (!out.problem && out.generation < floor)
        out.problem =
            Problem{Outcome::Behind, "it holds an older state than its last-good backup, " +
                                         std::to_string(floor - out.generation) +
                                         " changes back (a stale or foreign -wal?)"};
    if (!out.problem && sqlite3_db_readonly(db, "main") == 1)
        out.problem = Problem{Outcome::Unavailable, "the file is read-only"};
    if (out.problem)
        return out;

    if (const int prepared = prepareForWrites(*connection); prepared != SQLITE_OK) {
        out.problem = problemFrom(db, prepared, "preparing the file");
        return out;
    }
    // The file is good: closing may now fold the -wal back in and remove it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    out.connection = std::move(connection);
    return out;
}

// The path as an SQLite URI: every byte but the unreserved ones and '/' percent-encoded.
std::string fileUri(const fs::path& path, bool immutable) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file:";
    for (const char c : path.string()) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
            continue;
        }
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out + (immutable ? "?immutable=1" : "");
}

// Reads the file without writing to it or beside it, so it works in a read-only folder or on a
// full disk: no journal mode is set and nothing is created. A file in WAL mode whose index
// cannot be made is read as it stands on disk (immutable), without the -wal's last sets.
std::optional<Problem> readWithoutWriting(const fs::path& path, MemoryStore& values) {
    std::optional<Problem> problem = notAStoreFile(path);
    if (problem)
        return problem;
    for (const bool immutable : {false, true}) {
        values = MemoryStore{};
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(fileUri(path, immutable).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        const Database db(raw);
        if (rc != SQLITE_OK) {
            problem = problemFrom(raw, rc, "opening it to read");
            continue;
        }
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        bool hasTable = false;
        problem = checkSchema(raw, hasTable);
        if (!problem && hasTable)
            problem = loadRows(raw, values, path);
        if (!problem || problem->outcome == Outcome::Damaged)
            return problem;
    }
    return problem;
}

struct ValueDeleter {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using Value = std::unique_ptr<sqlite3_value, ValueDeleter>;

// A row as SQLite holds it, bytes and storage class unchanged, so a row the game cannot read
// is copied as it was.
struct RawRow {
    Value key;
    Value type;
    Value value;
};

// Rows by their key's bytes and storage class (a text key and a blob key may share bytes).
using RawRows = std::map<std::pair<int, std::string>, RawRow>;

// Reads rows in key order until the file gives out, then from the other end back, so a damaged
// page in the middle costs only the rows on it. The number of rows read.
std::size_t scanRows(sqlite3* db, RawRows& rows) {
    std::size_t found = 0;
    for (const char* sql : {"SELECT key, type, value FROM prefs ORDER BY key ASC",
                            "SELECT key, type, value FROM prefs ORDER BY key DESC"}) {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        const Statement select(raw);
        if (raw == nullptr)
            return found;
        while (sqlite3_step(raw) == SQLITE_ROW) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, 0));
            std::string key(bytes != nullptr ? bytes : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
            const auto id = std::make_pair(sqlite3_column_type(raw, 0), std::move(key));
            if (id.first == SQLITE_NULL || rows.contains(id))
                continue;
            rows.emplace(id, RawRow{Value(sqlite3_value_dup(sqlite3_column_value(raw, 0))),
                                    Value(sqlite3_value_dup(sqlite3_column_value(raw, 1))),
                                    Value(sqlite3_value_dup(sqlite3_column_value(raw, 2)))});
            ++found;
        }
    }
    return found;
}

// Every row that can still be read from a damaged file, without changing it.
RawRows salvageRows(const fs::path& path) {
    RawRows rows;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.string().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const Database db(raw);
    if (raw == nullptr)
        return rows;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    scanRows(raw, rows);
    return rows;
}

// Copies the rows into the new file; those whose key it holds already are left out. The number
// copied.
std::size_t copyRows(sqlite3* db, const RawRows& rows) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                       &raw, nullptr);
    const Statement insert(raw);
    std::size_t copied = 0;
    for (const auto& [id, row] : rows) {
        sqlite3_bind_value(raw, 1, row.key.get());
        sqlite3_bind_value(raw, 2, row.type.get());
        sqlite3_bind_value(raw, 3, row.value.get());
        if (sqlite3_step(raw) == SQLITE_DONE && sqlite3_changes(db) > 0)
            ++copied;
        sqlite3_reset(raw);
    }
    return copied;
}

fs::path backupPathFor(const fs::path& path) {
    return withSuffix(path, ".last-good");
}

// The last-good backup's rows and count of writes; nothing when there is none to read.
struct Backup {
    RawRows rows;
    sqlite3_int64 generation = -1;
};

std::optional<Backup> readBackup(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(fileUri(path, true).c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const Database db(raw);
    bool hasTable = false;
    if (rc != SQLITE_OK || checkSchema(raw, hasTable) || !hasTable || checkIntegrity(raw))
        return std::nullopt;
    Backup out;
    out.generation = readGeneration(raw);
    scanRows(raw, out.rows);
    return out;
}

// A copy of the file as it stands, put in place by a rename so a crash leaves the old backup or
// the new one, never half of either.
bool writeBackup(sqlite3* db, const fs::path& backup, std::string& error) {
    const fs::path next = withSuffix(backup, "-next");
    std::error_code ec;
    fs::remove(next, ec);
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &raw, nullptr);
    const Statement vacuum(raw);
    const std::string target = next.string();
    sqlite3_bind_text(raw, 1, target.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(raw) != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        fs::remove(next, ec);
        return false;
    }
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (synced)
        fs::rename(next, backup, ec);
    if (!synced || ec) {
        error = synced ? ec.message() : "could not flush " + target;
        fs::remove(next, ec);
        return false;
    }
    return true;
}

std::string valueCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " value" : " values");
}

} // namespace

SqliteStore::SqliteStore(fs::path path, std::unique_ptr<Connection> connection, MemoryStore values)
    : path_(std::move(path))
    , connection_(std::move(connection))
    , values_(std::move(values)) {}

namespace {

// A copy of the file and its -wal in a folder of its own, so reading them writes nothing beside
// the store; removed with the folder.
class PrivateCopy {
public:
    PrivateCopy(const fs::path& path, std::string& error) {
        std::string pattern = (fs::temp_directory_path(ec_) / "ruvu-print-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            error = "no private folder: " + std::system_category().message(errno);
            return;
        }
        folder_ = pattern;
        const fs::path copy = folder_ / "preferences.db";
        fs::copy_file(path, copy, ec_);
        if (!ec_)
            fs::copy_file(withSuffix(path, "-wal"), withSuffix(copy, "-wal"), ec_);
        if (ec_)
            error = "could not copy it aside: " + ec_.message();
        else
            path_ = copy;
    }
    ~PrivateCopy() {
        if (!folder_.empty())
            fs::remove_all(folder_, ec_);
    }
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    const fs::path& path() const { return path_; } // empty when the copy failed

private:
    std::error_code ec_;
    fs::path folder_;
    fs::path path_;
};

// Reads a file without a journal mode set; immutable, SQLite creates no -shm or -wal beside it
// and reads no -wal. Warnings name the store's own path.
std::optional<Problem> readFile(const fs::path& file, bool immutable, const fs::path& shown,
                                MemoryStore& values) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(fileUri(file, immutable).c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const Database db(raw);
    if (rc != SQLITE_OK)
        return problemFrom(raw, rc, "opening it to read");
    bool hasTable = false;
    std::optional<Problem> problem = checkSchema(raw, hasTable);
    if (!problem && hasTable)
        problem = loadRows(raw, values, shown);
    return problem;
}

} // namespace

std::unique_ptr<SqliteStore> SqliteStore::openForReading(const fs::path& path) {
    // A copy that crosses a file-size limit fails instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    MemoryStore values;
    auto result = [&] {
        return std::unique_ptr<SqliteStore>(new SqliteStore(path, nullptr, std::move(values)));
    };
    const std::string cannot = "could not read preferences file " + path.string() + " (";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT)
            log::warning(cannot + std::system_category().message(errno) + ")");
        return result();
    }
    if (!S_ISREG(info.st_mode)) {
        // A FIFO would block, a device never end.
        log::warning(cannot + "not a regular file)");
        return result();
    }
    // The last sets may still be in the -wal, which SQLite reads only through an index it makes
    // beside the file: a private copy of both is read instead.
    std::error_code ec;
    const fs::path wal = withSuffix(path, "-wal");
    std::optional<Problem> problem;
    bool read = false;
    if (fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) > 0) {
        std::string copyError;
        const PrivateCopy copy(path, copyError);
        if (copy.path().empty()) {
            log::warning("preferences file " + path.string() + ": its -wal is not read (" +
                         copyError + "); the last changes may be missing");
        } else {
            problem = readFile(copy.path(), false, path, values);
            read = true;
        }
    }
    if (!read)
        problem = readFile(path, true, path, values);
    if (problem)
        log::warning(cannot + problem->reason + ")");
    return result();
}

// Puts the backup's rows, and every row the file still holds unless `readOld` is false, into a
// new file in its place, the old one moved aside. One warning says what was kept and from where.
std::unique_ptr<SqliteStore> SqliteStore::rebuild(const fs::path& path, const std::string& what,
                                                  bool readOld) {
    const std::string memoryOnly = "; preferences are kept in memory only for this run";
    const fs::path backupPath = backupPathFor(path);
    const std::optional<Backup> backup = readBackup(backupPath);
    const RawRows rows = readOld ? salvageRows(path) : RawRows{};
    std::string error;
    const std::optional<fs::path> aside = moveAside(path, error);
    auto inMemory = [&] {
        return std::unique_ptr<SqliteStore>(new SqliteStore(path, nullptr, MemoryStore{}));
    };
    if (!aside) {
        log::warning(what + " and could not be moved aside (" + error + ")" + memoryOnly);
        return inMemory();
    }
    Opened fresh = openFile(path);
    if (fresh.problem) {
        log::warning(what + "; moved it to " + aside->string() + " but could not start a new " +
                     "file (" + fresh.problem->reason + ")" + memoryOnly);
        return inMemory();
    }
    sqlite3* db = fresh.connection->db.get();
    fresh.connection->exec("BEGIN IMMEDIATE");
    const std::size_t kept = copyRows(db, rows);
    const std::size_t restored = backup ? copyRows(db, backup->rows) : 0;
    // Counted on from the backup, so the new file is not taken for an older state.
    const std::string generation =
        "UPDATE store_meta SET value = " +
        std::to_string(std::max<sqlite3_int64>(backup ? backup->generation : 0, 0) + 1);
    fresh.connection->exec(generation.c_str());
    const bool saved = fresh.connection->exec("COMMIT") == SQLITE_OK;

    std::string outcome = what + "; moved it to " + aside->string();
    if (!saved)
        outcome += ", but could not write what it kept into a new file (" +
                   std::string(sqlite3_errmsg(db)) + "; the moved file still holds it)";
    if (readOld && kept > 0)
        outcome += " and kept the " + valueCount(kept) + " still readable in it";
    if (restored > 0)
        outcome += std::string(readOld && kept > 0 ? ", with " : " and restored ") +
                   valueCount(restored) + " from the last-good backup " + backupPath.string();
    if (kept == 0 && restored == 0)
        outcome += backup ? " and restored the last-good backup " + backupPath.string() +
                                ", which is empty"
                          : " and started from defaults, as nothing in it could be read and " +
                                std::string("there is no last-good backup");
    log::warning(outcome);
    fresh.values = MemoryStore{};
    loadRows(db, fresh.values, path);
    auto store = std::unique_ptr<SqliteStore>(
        new SqliteStore(path, std::move(fresh.connection), std::move(fresh.values)));
    if (saved)
        store->backUp();
    return store;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& path) {
    // Past a file-size limit the kernel would end the game with SIGXFSZ on the write that
    // crosses it; ignored, that write fails and the value stays in memory like any failed set.
    std::signal(SIGXFSZ, SIG_IGN);
    auto inMemory = [&](MemoryStore values = {}) {
        return std::unique_ptr<SqliteStore>(new SqliteStore(path, nullptr, std::move(values)));
    };
    const std::string memoryOnly = "; preferences are kept in memory only for this run";

    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    if (ec) {
        log::warning("could not create " + path.parent_path().string() + ": " + ec.message() +
                     memoryOnly);
        return inMemory();
    }

    const std::optional<Backup> backup = readBackup(backupPathFor(path));
    Opened opened = openFile(path, backup ? backup->generation : -1);
    if (!opened.problem) {
        const sqlite3_int64 generation = readGeneration(opened.connection->db.get());
        auto store = std::unique_ptr<SqliteStore>(
            new SqliteStore(path, std::move(opened.connection), std::move(opened.values)));
        if (!backup || backup->generation != generation)
            store->backUp();
        return store;
    }

    if (opened.problem->outcome == Outcome::Unavailable) {
        // A read-only folder or a full disk: what is saved can still be read.
        opened.connection.reset();
        MemoryStore saved;
        const std::optional<Problem> unread = readWithoutWriting(path, saved);
        if (!unread) {
            log::warning("could not write preferences file " + path.string() + " (" +
                         opened.problem->reason + "); its values are read, and changes are " +
                         "kept in memory only for this run");
            return inMemory(std::move(saved));
        }
        log::warning("could not use preferences file " + path.string() + " (" +
                     opened.problem->reason + ")" + memoryOnly);
        return inMemory(std::move(opened.values));
    }
    const bool behind = opened.problem->outcome == Outcome::Behind;
    const std::string what = "preferences file " + path.string() +
                             (behind ? " is not used (" : " is damaged (") +
                             opened.problem->reason + ")";
    opened.connection.reset();
    return rebuild(path, what, !behind);
}

void SqliteStore::backUp() {
    std::string error;
    if (writeBackup(connection_->db.get(), backupPathFor(path_), error))
        changed_ = false;
    else
        log::warning("could not write the last-good backup of " + path_.string() + " (" + error +
                     ")");
}

void SqliteStore::put(std::string_view key, StoredValue value) {
    // Memory first: whatever happens on disk, the running game sees what it set.
    values_.put(key, value);
    if (!connection_)
        return;
    std::string cause;
    if (catchUp(cause) && connection_->write(key, value)) {
        pending_.erase(std::string(key));
        caughtUp();
        return;
    }
    pending_.insert(std::string(key));
    warnBehind("preference " + inQuotes(printableText(key)),
               cause.empty() ? connection_->error : cause);
}

void SqliteStore::deleteAll() {
    values_.deleteAll();
    pending_.clear();
    if (!connection_)
        return;
    if (connection_->clear()) {
        clearPending_ = false;
        caughtUp();
        return;
    }
    clearPending_ = true;
    warnBehind("the erase of every preference", connection_->error);
}

bool SqliteStore::catchUp(std::string& cause) {
    // Only what this store failed to write: rows another copy of the game wrote meanwhile stay.
    if (clearPending_) {
        if (!connection_->clear()) {
            cause = connection_->error;
            return false;
        }
        clearPending_ = false;
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        const StoredValue* value = values_.find(*it);
        if (value != nullptr && !connection_->write(*it, *value)) {
            cause = connection_->error;
            return false;
        }
        it = pending_.erase(it);
    }
    return true;
}

void SqliteStore::caughtUp() {
    changed_ = true;
    if (!behind_)
        return;
    behind_ = false;
    log::info("preferences are saved to " + path_.string() + " again");
}

void SqliteStore::warnBehind(const std::string& what, const std::string& cause) {
    // Once while behind: a locked file would otherwise warn with every change.
    if (behind_)
        return;
    behind_ = true;
    log::warning("could not save " + what + " to " + path_.string() + ": " + cause +
                 "; kept in memory, saved with the next change or at exit");
}

std::string SqliteStore::unsaved() const {
    constexpr std::size_t kNamed = 12;
    std::string out = clearPending_ ? "the erase of every value" : "";
    std::size_t named = 0;
    for (const std::string& key : pending_) {
        if (named == kNamed) {
            out += " and " + std::to_string(pending_.size() - kNamed) + " more";
            break;
        }
        out += (out.empty() ? "" : ", ") + inQuotes(printableText(key));
        ++named;
    }
    return out;
}

SqliteStore::~SqliteStore() {
    if (!connection_)
        return;
    if (clearPending_ || !pending_.empty()) {
        // The last chance: wait for another writer's lock, up to a bound.
        sqlite3_busy_timeout(connection_->db.get(), kExitWaitMs);
        std::string cause;
        const std::string what = unsaved();
        if (!catchUp(cause)) {
            log::warning("could not save " + what + " to " + path_.string() + " at exit (" + cause +
                         "); those changes are lost");
            return;
        }
        log::info("saved " + what + " to " + path_.string() + " at exit");
    }
    if (changed_)
        backUp();
}

fs::path preferencesPathFor(std::string_view xdgDataHome, std::string_view home) {
    const fs::path leaf = fs::path("ruvuruzav-skies") / "preferences.db";
    // A relative XDG_DATA_HOME is to be ignored, as the XDG base directory rules say.
    if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / leaf;
    if (!home.empty())
        return fs::path(home) / ".local" / "share" / leaf;
    // No home at all (a stripped-down environment): next to wherever the game runs.
    return leaf;
}

fs::path defaultPreferencesPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return preferencesPathFor(xdg != nullptr ? xdg : "", home != nullptr ? home : "");
}

} // namespace eng
