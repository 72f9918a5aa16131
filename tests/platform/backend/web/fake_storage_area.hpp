#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend/web/local_storage_store.hpp"

namespace ruvu_test {

// A page's localStorage as a map that outlives the store, so a test can "reload the page" by
// opening a new store on the same items, and can turn storage off or fill it up.
struct FakeStorage {
    std::map<std::string, std::string> items;
    bool available = true;
    bool refuseWrites = false;
    std::vector<std::string> notices; // what the page showed the player
};

class FakeStorageArea : public eng::StorageArea {
public:
    explicit FakeStorageArea(std::shared_ptr<FakeStorage> storage)
        : storage_(std::move(storage)) {}

    std::vector<std::pair<std::string, std::string>> items(std::string_view prefix) const override {
        std::vector<std::pair<std::string, std::string>> out;
        if (storage_->available)
            for (const auto& [key, value] : storage_->items)
                if (std::string_view(key).starts_with(prefix))
                    out.emplace_back(key, value);
        return out;
    }
    bool available() const override { return storage_->available; }
    bool setItem(const std::string& key, const std::string& value) override {
        if (!storage_->available || storage_->refuseWrites)
            return false;
        storage_->items[key] = value;
        return true;
    }
    void removeItem(const std::string& key) override {
        if (storage_->available)
            storage_->items.erase(key);
    }
    void showNotice(const std::string& text) override { storage_->notices.push_back(text); }

private:
    std::shared_ptr<FakeStorage> storage_;
};

inline std::unique_ptr<eng::LocalStorageStore>
openFakeLocalStorage(const std::shared_ptr<FakeStorage>& storage) {
    return std::make_unique<eng::LocalStorageStore>(std::make_unique<FakeStorageArea>(storage));
}

} // namespace ruvu_test
