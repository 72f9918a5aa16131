#pragma once
#include <memory>

#include "platform/backend/web/local_storage_store.hpp"

namespace eng {

// The page's window.localStorage (nothing is available when the browser forbids it).
std::unique_ptr<StorageArea> browserLocalStorage();

// The game's preferences in localStorage, under LocalStorageStore::kDefaultPrefix.
std::unique_ptr<LocalStorageStore> openLocalStorageStore();

} // namespace eng
