#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// What one run of the ruvu binary gave back.
struct RuvuRun {
    int exitCode = -1;
    std::string out; // stdout, with stderr appended when asked
};

// Runs the built ruvu binary with `args` (shell words) and collects its output.
inline RuvuRun runRuvu(const std::string& args, bool withStderr = false) {
    const std::string command =
        std::string(RUVU_BINARY) + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    RuvuRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr)
        r.out += buf;
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A temporary folder of the test's own, named `prefix`, pid and test name, with a store path in
// it; removed when the test ends.
class RuvuStoreFixture : public ::testing::Test {
protected:
    explicit RuvuStoreFixture(const std::string& prefix) {
        dir = std::filesystem::temp_directory_path() /
              (prefix + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        store = (dir / "prefs.db").string();
    }
    ~RuvuStoreFixture() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string store;
};
