#pragma once
#include "platform/store/memory_store.hpp"

#include <filesystem>
#include <memory>
#include <string_view>

namespace eng {

// Preferences in an SQLite file: every entry is loaded at open so reads never touch the disk,
// and every write goes straight to the file.
class SqliteStore : public PreferenceStore {
public:
    // Never null. A damaged file is moved aside to "<path>.damaged-<UTC time>" and the store
    // starts from defaults on a new file; when no file can be used at all the store keeps
    // values in memory for this run. Both cases log one warning.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& path);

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
    // Set after a failed write: the file no longer matches memory until a full rewrite succeeds.
    bool fileBehind_ = false;
};

// Where the desktop game keeps its preferences, from the values of XDG_DATA_HOME and HOME
// (empty when unset).
std::filesystem::path preferencesPathFor(std::string_view xdgDataHome, std::string_view home);
// The same, reading the environment.
std::filesystem::path defaultPreferencesPath();

} // namespace eng
