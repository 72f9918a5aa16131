#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_folder.hpp"

// What one run of the ruvu binary gave back.
struct RuvuRun {
    int exitCode = -1;
    std::string out; // stdout, with stderr appended when asked
};

// Frames enough for a level started with --scene to come through the Loader, which decodes its
// tracks a second of sound per frame (Level01's take some 240 frames).
inline constexpr int kPastTheLoaderFrames = 400;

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

namespace ruvu_test {
// The last line of a run's output parsed as JSON (the summary); discarded when it is none.
inline nlohmann::json lastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n')
        t.pop_back();
    const auto at = t.rfind('\n');
    return nlohmann::json::parse(at == std::string::npos ? t : t.substr(at + 1), nullptr, false);
}
} // namespace ruvu_test

// A temporary folder of the test's own (`prefix` and six random characters) with a store path
// in it; removed when the test ends, passed or failed.
class RuvuStoreFixture : public ::testing::Test {
protected:
    explicit RuvuStoreFixture(const std::string& prefix)
        : folder(prefix)
        , dir(folder.path())
        , store((dir / "prefs.db").string()) {}

    ruvu_test::TempFolder folder;
    std::filesystem::path dir;
    std::string store;
};
