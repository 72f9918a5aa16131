#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

// One stored value: the store keeps the type it was written with.
using StoredValue = std::variant<std::int32_t, float, std::string>;

struct StoredEntry {
    std::string key;
    StoredValue value;
};

// The persistent key/value map that holds everything the game remembers between launches.
// Reads name a default returned when the key is missing or holds another type.
// Writes are durable when set returns (write-through).
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void setInt(std::string_view key, std::int32_t value) { put(key, StoredValue{value}); }
    void setFloat(std::string_view key, float value) { put(key, StoredValue{value}); }
    void setString(std::string_view key, std::string_view value) {
        put(key, StoredValue{std::string(value)});
    }
    bool hasKey(std::string_view key) const { return find(key) != nullptr; }

    // nullptr when the key is missing; valid until the next put or deleteAll.
    virtual const StoredValue* find(std::string_view key) const = 0;
    virtual void put(std::string_view key, StoredValue value) = 0;
    virtual void deleteAll() = 0;
    // Every entry, sorted by key.
    virtual std::vector<StoredEntry> entries() const = 0;
};

} // namespace eng
