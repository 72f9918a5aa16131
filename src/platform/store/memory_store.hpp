#pragma once
#include "platform/store/preference_store.hpp"

#include <functional>
#include <map>
#include <string>

namespace eng {

// Preferences kept in memory only: for tests, for the web build until it has browser storage,
// and as the fallback when no file can be used.
class MemoryStore : public PreferenceStore {
public:
    const StoredValue* find(std::string_view key) const override;
    void put(std::string_view key, StoredValue value) override;
    void deleteAll() override { values_.clear(); }
    std::vector<StoredEntry> entries() const override;

private:
    // Transparent comparator: lookups by string_view without building a string.
    std::map<std::string, StoredValue, std::less<>> values_;
};

} // namespace eng
