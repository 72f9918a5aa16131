// Fuzz target: one of the designer's data files replaced by the input (its first byte picks
// which), then everything checked as `ruvu --check-data` does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/data/data_check.hpp"
#include "content/data/data_files.hpp"
#include "platform/core/log.hpp"

namespace {
namespace fs = std::filesystem;

fs::path folder;
std::vector<std::string> jsonFiles;

void write(const fs::path& path, const char* bytes, std::size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes, static_cast<std::streamsize>(size));
}

void removeFolder() {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// A copy of the built-in data in a folder of this process, removed when it exits.
void prepare() {
    folder = fs::temp_directory_path() / ("ruvu-fuzz-data-" + std::to_string(getpid()));
    for (std::size_t i = 0; i < content::detail::embeddedFileCount; ++i) {
        const auto& f = content::detail::embeddedFiles[i];
        write(folder / f.path, reinterpret_cast<const char*>(f.bytes), f.size);
        if (std::string(f.path).ends_with(".json"))
            jsonFiles.emplace_back(f.path);
    }
    std::atexit(removeFolder);
    content::useDataFolder(folder.string());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (prepare(), true);
    (void)ready;
    if (size == 0 || jsonFiles.empty())
        return 0;
    eng::log::Capture quiet;
    const std::string& name = jsonFiles[data[0] % jsonFiles.size()];
    const std::string original = content::dataFile(name).value_or("");
    write(folder / name, reinterpret_cast<const char*>(data + 1), size - 1);
    (void)content::checkData();
    write(folder / name, original.data(), original.size());
    return 0;
}
