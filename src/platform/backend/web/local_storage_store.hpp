#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/memory_store.hpp"

namespace eng {

// A browser's key/value storage as the store sees it: text keys and values (valid UTF-8, no
// NUL). The page's window.localStorage in the web build; a map in tests.
class StorageArea {
public:
    virtual ~StorageArea() = default;
    // Every item whose key starts with `prefix`; nothing when the page may not use storage.
    virtual std::vector<std::pair<std::string, std::string>>
    items(std::string_view prefix) const = 0;
    // False when the page may not use storage at all (turned off, a private window).
    virtual bool available() const = 0;
    // False when the browser refused the write (the quota is full, or storage is off).
    virtual bool setItem(const std::string& key, const std::string& value) = 0;
    virtual void removeItem(const std::string& key) = 0;
    // Shows the player a problem with saving (the page puts it on screen); nothing by default.
    virtual void showNotice(const std::string& text) { (void)text; }
};

// Preferences in a StorageArea, one item per key: "<prefix><key>" holds "i:<int>", "f:<float>"
// or "s:<text>". Everything is read at open so reads never touch the browser, and every write
// goes straight to storage. Only items under the prefix are read or removed, so another page of
// the same site keeps its own.
//
// Keys and texts are bytes; those that are not UTF-8, '%' and NUL are written as %XX, so any
// byte string comes back as it was and plain text stays readable in the browser's tools.
class LocalStorageStore : public PreferenceStore {
public:
    static constexpr std::string_view kDefaultPrefix = "ruvu:";

    // A damaged item (unknown type, unreadable number or escape) is skipped with a warning,
    // so its key reads as missing and the game uses its default; the item stays until the key
    // is written again. Storage the page may not use, or that refuses a write (full), gives
    // one warning a visit, also shown on the page; play goes on from memory, and the keys that
    // were refused are written again with the next change.
    explicit LocalStorageStore(std::unique_ptr<StorageArea> area,
                               std::string prefix = std::string(kDefaultPrefix));
    // The save when the page goes away: what storage still refuses is named in one warning.
    ~LocalStorageStore() override;
    LocalStorageStore(const LocalStorageStore&) = delete;
    LocalStorageStore& operator=(const LocalStorageStore&) = delete;

    const StoredValue* find(std::string_view key) const override { return values_.find(key); }
    void put(std::string_view key, StoredValue value) override;
    void deleteAll() override;
    std::vector<StoredEntry> entries() const override { return values_.entries(); }

    // False while storage lags behind memory (it refused a write, or is off).
    bool persistent() const { return usable_ && pending_.empty(); }
    const std::string& prefix() const { return prefix_; }

private:
    // Writes the keys refused before; false when storage still refuses one.
    bool catchUp();
    void warnOnce(const std::string& text);

    std::unique_ptr<StorageArea> area_;
    std::string prefix_;
    MemoryStore values_;
    std::set<std::string, std::less<>> pending_;
    bool usable_ = true;
    bool warned_ = false;
};

// The text forms of one item, exposed for tests and tools.
std::string escapeStorageText(std::string_view bytes);
std::optional<std::string> unescapeStorageText(std::string_view text);
std::string encodeStoredValue(const StoredValue& value);
std::optional<StoredValue> decodeStoredValue(std::string_view text);

} // namespace eng
