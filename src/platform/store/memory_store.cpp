/*
 * Keeps preferences in a sorted in-memory map, so the typed reads and writes of the base class end
 * in a lookup or an insert here and nothing outlasts the object.
 */
#include "platform/store/memory_store.hpp"

#include <utility>

namespace eng {

const StoredValue* MemoryStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() ? &it->second : nullptr;
}

void MemoryStore::put(std::string_view key, StoredValue value) {
    // Overwriting a key that exists builds no key string.
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

std::vector<StoredEntry> MemoryStore::entries() const {
    std::vector<StoredEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_)
        out.push_back({key, value});
    return out;
}

} // namespace eng
