#include "platform/store/preference_store.hpp"

namespace eng {
namespace {
// The stored value when the key holds a T, else nullptr: a key written as another type reads as
// missing so a changed save format falls back to defaults instead of misreading.
template <typename T> const T* findAs(const PreferenceStore& store, std::string_view key) {
    const StoredValue* value = store.find(key);
    return value != nullptr ? std::get_if<T>(value) : nullptr;
}
} // namespace

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
    const auto* value = findAs<std::int32_t>(*this, key);
    return value != nullptr ? *value : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    const auto* value = findAs<float>(*this, key);
    return value != nullptr ? *value : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    const auto* value = findAs<std::string>(*this, key);
    return value != nullptr ? *value : std::string(fallback);
}

} // namespace eng
