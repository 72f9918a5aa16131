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

// quick_check reads every page; preference files are a few pages, so only a file far larger
// than expected skips it (reading every row still runs).
constexpr int kQuickCheckMaxPages = 1024;

// The value column has no declared type so SQLite keeps each value exactly as bound: a REAL
// column would store -0.0f as the integer 0.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs("
                                     "key TEXT PRIMARY KEY NOT NULL, "
                                     "type INTEGER NOT NULL, "
                                     "value) WITHOUT ROWID";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

enum class Outcome { Damaged, Unavailable };

// What is wrong with the file and whether that is the file's fault (moved aside) or the
// system's (left alone, memory only).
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
        if (storage != SQLITE_FLOAT)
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

    bool write(std::string_view key, const StoredValue& value) {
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
    }
};

namespace {

struct Opened {
    std::unique_ptr<SqliteStore::Connection> connection;
    MemoryStore values;
    std::optional<Problem> problem;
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
    if (rc == SQLITE_OK)
        rc = c.prepare("DELETE FROM prefs", c.deleteAll);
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
// left byte for byte as it was found.
Opened openFile(const fs::path& path) {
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
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    bool hasTable = false;
    out.problem = checkSchema(db, hasTable);
    if (!out.problem)
        out.problem = checkIntegrity(db);
    if (!out.problem && hasTable)
        out.problem = loadRows(db, out.values, path);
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

} // namespace

SqliteStore::SqliteStore(fs::path path, std::unique_ptr<Connection> connection, MemoryStore values)
    : path_(std::move(path))
    , connection_(std::move(connection))
    , values_(std::move(values)) {}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::openForReading(const fs::path& path) {
    MemoryStore values;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        if (const auto problem = readWithoutWriting(path, values))
            log::warning("could not read preferences file " + path.string() + " (" +
                         problem->reason + ")");
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(path, nullptr, std::move(values)));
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

    Opened opened = openFile(path);
    if (!opened.problem)
        return std::unique_ptr<SqliteStore>(
            new SqliteStore(path, std::move(opened.connection), std::move(opened.values)));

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

    const std::string damage =
        "preferences file " + path.string() + " is damaged (" + opened.problem->reason + ")";
    opened.connection.reset();
    std::string error;
    const std::optional<fs::path> aside = moveAside(path, error);
    if (!aside) {
        log::warning(damage + " and could not be moved aside (" + error + ")" + memoryOnly);
        return inMemory();
    }
    Opened fresh = openFile(path);
    if (fresh.problem) {
        log::warning(damage + "; moved it to " + aside->string() + " but could not start a new " +
                     "file (" + fresh.problem->reason + ")" + memoryOnly);
        return inMemory();
    }
    log::warning(damage + "; moved it to " + aside->string() + " and started from defaults");
    return std::unique_ptr<SqliteStore>(
        new SqliteStore(path, std::move(fresh.connection), std::move(fresh.values)));
}

void SqliteStore::put(std::string_view key, StoredValue value) {
    // Memory first: whatever happens on disk, the running game sees what it set.
    values_.put(key, value);
    if (!connection_)
        return;
    std::string cause;
    if (!catchUp(cause)) {
        pending_.insert(std::string(key));
        warnBehind("could not save preference " + inQuotes(key), cause);
        return;
    }
    if (connection_->write(key, value)) {
        pending_.erase(std::string(key));
        return;
    }
    pending_.insert(std::string(key));
    warnBehind("could not save preference " + inQuotes(key), connection_->error);
}

void SqliteStore::deleteAll() {
    values_.deleteAll();
    pending_.clear();
    if (!connection_)
        return;
    if (connection_->run(connection_->deleteAll.get())) {
        clearPending_ = false;
        return;
    }
    clearPending_ = true;
    warnBehind("could not clear preferences", connection_->error);
}

bool SqliteStore::catchUp(std::string& cause) {
    // Only what this store failed to write: rows another copy of the game wrote meanwhile stay.
    if (clearPending_) {
        if (!connection_->run(connection_->deleteAll.get())) {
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

void SqliteStore::warnBehind(const std::string& what, const std::string& cause) {
    log::warning(what + " to " + path_.string() + ": " + cause +
                 "; kept in memory, will retry with the next change");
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
