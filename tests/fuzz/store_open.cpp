// Fuzz target: a foreign file opened as the preference store, read whole, printed as
// `ruvu --print-store` does, and written once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/backend/sqlite/sqlite_store.hpp"
#include "platform/core/log.hpp"
#include "platform/store/store_text.hpp"

namespace {
namespace fs = std::filesystem;

fs::path folder;

void removeFolder() {
    std::error_code ec;
    fs::remove_all(folder, ec);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        folder = fs::temp_directory_path() / ("ruvu-fuzz-store-" + std::to_string(getpid()));
        fs::create_directories(folder);
        std::atexit(removeFolder);
        return true;
    }();
    (void)ready;
    eng::log::Capture quiet;
    const fs::path path = folder / "preferences.db";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        const auto readOnly = eng::SqliteStore::openForReading(path);
        (void)eng::storeAsJson(*readOnly);
    }
    {
        const auto store = eng::SqliteStore::open(path);
        (void)store->entries();
        store->setInt("_count", store->getInt("_count") + 1);
        store->setString("RecordedTime", store->getString("RecordedTime", "03-07-2022"));
    }
    // Whatever the store moved aside or left behind goes with the input.
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    return 0;
}
