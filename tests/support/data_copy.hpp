#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// For tests that run the game on a copy of the shipped data/ and damage it on purpose.
namespace ruvu_test {

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Copies the source tree's data/ to `to` (which must not exist yet).
inline void copyShippedData(const std::filesystem::path& to) {
    std::filesystem::copy(std::filesystem::path(RUVU_SOURCE_DIR) / "data", to,
                          std::filesystem::copy_options::recursive);
}

} // namespace ruvu_test
