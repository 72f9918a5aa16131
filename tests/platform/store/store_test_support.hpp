/*
 * Gives tests a scratch directory and whole-file binary reads and writes, so exact bytes can be
 * put on disk and compared.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.hpp"

namespace ruvu_test {

// A fresh directory for one test, removed with everything in it afterwards.
class TempDir : public TempFolder {
public:
    TempDir()
        : TempFolder("ruvu-store-") {}
};

// A file that cannot be opened reads as an empty string, like an empty file.
inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent directory has to exist already, since an ofstream does not create it.
inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace ruvu_test
