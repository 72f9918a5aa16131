#pragma once
#include "platform/store/memory_store.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace eng {

// Preferences in an SQLite file: every entry is loaded at open so reads never touch the disk,
// and every write goes straight to the file. A row the game cannot read is skipped with a
// warning naming its key and left in the file, bytes unchanged. A set that fails (another
// writer holds the lock, a full disk) is kept in memory, warned about once, and only the keys
// that failed are written again with the next change, so values another copy of the game saved
// in the same file meanwhile stay; the save at exit waits a few seconds for a lock to go.
//
// Beside the file, "<path>.last-good" is a copy of it taken after a clean open or save, put in
// place atomically. Every write counts up a generation in the file, so a file found older than
// its backup (a stale or foreign -wal replayed into it) is replaced by the backup.
class SqliteStore : public PreferenceStore {
public:
    // Never null. A damaged file is moved aside to "<path>.damaged-<UTC time>" and a new file
    // gets every row still readable in it, and from the last-good backup the keys it lost (all
    // of them when nothing could be read); a file older than its backup is moved aside the same
    // way and the backup's rows used. When no file can be used at all the store keeps values in
    // memory for this run. Each case logs one warning saying what was kept.
    // A store in a read-only folder or on a full disk is read without writing, with a warning,
    // and keeps changes in memory. SIGXFSZ is ignored from here on: a file-size limit makes a
    // write fail instead of ending the game.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& path);
    // The file's values, read without writing anything beside it (no file is created, a damaged
    // one is not moved; a -wal is read from a private copy): what `ruvu --print-store` shows. A
    // file that cannot be read, or is not a regular file, gives a warning and no values. The
    // store keeps later changes in memory only.
    static std::unique_ptr<SqliteStore> openForReading(const std::filesystem::path& path);

    // Saves what is still behind, waiting a few seconds for a lock; what still fails is named
    // in one warning. Then refreshes the last-good backup.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const StoredValue* find(std::string_view key) const override { return values_.find(key); }
    void put(std::string_view key, StoredValue value) override;
    void deleteAll() override;
    std::vector<StoredEntry> entries() const override { return values_.entries(); }

    // False when values live in memory only because the file could not be used.
    bool persistent() const { return connection_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

    struct Connection;

private:
    SqliteStore(std::filesystem::path path, std::unique_ptr<Connection> connection,
                MemoryStore values);
    static std::unique_ptr<SqliteStore> rebuild(const std::filesystem::path& path,
                                                const std::string& what, bool readOld);

    std::filesystem::path path_;
    std::unique_ptr<Connection> connection_;
    MemoryStore values_;
    // Writes the keys (and the clear) that failed before; false when one still fails.
    bool catchUp(std::string& cause);
    void caughtUp();
    void warnBehind(const std::string& what, const std::string& cause);
    void backUp();
    // The keys (and the clear) not yet in the file, for a warning.
    std::string unsaved() const;

    // Keys whose last set did not reach the file, retried one by one with the next change.
    std::set<std::string, std::less<>> pending_;
    // A delete-all that did not reach the file.
    bool clearPending_ = false;
    // Warned that the file is behind memory, not yet caught up.
    bool behind_ = false;
    // Written since the last backup.
    bool changed_ = false;
};

// Where the desktop game keeps its preferences, from the values of XDG_DATA_HOME and HOME
// (empty when unset).
std::filesystem::path preferencesPathFor(std::string_view xdgDataHome, std::string_view home);
// The same, reading the environment.
std::filesystem::path defaultPreferencesPath();

} // namespace eng
