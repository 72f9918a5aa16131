#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace ruvu_test {

// What may stand where a file should be: a folder, a pipe nobody writes to, a device that
// never ends. `make` puts one at a path that is free.
struct NotAFile {
    const char* what;
    void (*make)(const std::filesystem::path&);
};

inline constexpr NotAFile kNotAFiles[] = {
    {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    {"a pipe", [](const std::filesystem::path& p) { EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    {"/dev/zero",
     [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
};

} // namespace ruvu_test
