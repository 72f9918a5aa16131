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
// warning naming its key and left in the file. A set that fails is kept in memory and only
// that key is written again with the next change, so values another copy of the game saved
// in the same file meanwhile stay.
class SqliteStore : public PreferenceStore {
public:
    // Never null. A damaged file is moved aside to "<path>.damaged-<UTC time>" and the store
    // starts from defaults on a new file; when no file can be used at all the store keeps
    // values in memory for this run. Both cases log one warning.
    // A store in a read-only folder or on a full disk is read without writing, with a warning,
    // and keeps changes in memory. SIGXFSZ is ignored from here on: a file-size limit makes a
    // write fail instead of ending the game.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& path);
    // The file's values, read without writing anything (no file is created, a damaged one is
    // not moved): what `ruvu --print-store` shows. A file that cannot be read gives a warning
    // and no values. The store keeps later changes in memory only.
    static std::unique_ptr<SqliteStore> openForReading(const std::filesystem::path& path);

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

    std::filesystem::path path_;
    std::unique_ptr<Connection> connection_;
    MemoryStore values_;
    // Writes the keys (and the clear) that failed before; false when one still fails.
    bool catchUp(std::string& cause);
    void warnBehind(const std::string& what, const std::string& cause);

    // Keys whose last set did not reach the file, retried one by one with the next change.
    std::set<std::string, std::less<>> pending_;
    // A delete-all that did not reach the file.
    bool clearPending_ = false;
};

// Where the desktop game keeps its preferences, from the values of XDG_DATA_HOME and HOME
// (empty when unset).
std::filesystem::path preferencesPathFor(std::string_view xdgDataHome, std::string_view home);
// The same, reading the environment.
std::filesystem::path defaultPreferencesPath();

} // namespace eng
