#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/backend/sqlite/sqlite_store.hpp"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out; // stdout, with stderr appended when asked
};

Outcome ruvu(const std::string& args, bool withStderr = false) {
    std::string command = std::string(RUVU_BINARY) + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    Outcome r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr)
        r.out += buf;
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class RuvuCommandLine : public ::testing::Test {
  protected:
    RuvuCommandLine() {
        dir = std::filesystem::temp_directory_path() /
              ("ruvu-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        store = (dir / "prefs.db").string();
    }
    ~RuvuCommandLine() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string store;
};

TEST_F(RuvuCommandLine, BadCommandLinesGetTheUsageAndExitCodeTwo) {
    for (const char* args : {"--bogus", "--frames", "--frames 0", "--frames ten", "--frames -3",
                             "--seed x", "--scene", "--headless --scene Nowhere --frames 1"}) {
        Outcome r = ruvu(std::string(args) + " --store " + store, true);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.out.find("usage: ruvu"), std::string::npos) << args;
    }
}

TEST_F(RuvuCommandLine, HeadlessRunPrintsItsSummary) {
    Outcome r = ruvu("--headless --scene Level01 --frames 30 --seed 7 --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["scene"], "Level01");
    EXPECT_EQ(summary["frames"], 30);
    // The level holds on its ready panel, so game time stands still after the first frame.
    EXPECT_LT(summary["gameTime"].get<double>(), 0.05);
    EXPECT_GT(summary["liveObjects"].get<int>(), 10);
}

TEST_F(RuvuCommandLine, StartUpSceneGoesToTheMainMenu) {
    Outcome r = ruvu("--headless --frames 10 --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["scene"], "MainMenu");
}

TEST_F(RuvuCommandLine, PrintStoreShowsEveryKeyWithTypeAndValue) {
    Outcome empty = ruvu("--print-store --store " + store);
    ASSERT_EQ(empty.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(empty.out), nlohmann::json::object());

    {
        auto prefs = eng::SqliteStore::open(store);
        prefs->setInt("_count", 340);
        prefs->setFloat("OptionVolume", 0.5f);
        prefs->setString("RecordedTime", "12-24-2026");
    }
    Outcome printed = ruvu("--print-store --store " + store);
    ASSERT_EQ(printed.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(printed.out), nlohmann::json::parse(R"({
        "_count": {"type": "int", "value": 340},
        "OptionVolume": {"type": "float", "value": 0.5},
        "RecordedTime": {"type": "string", "value": "12-24-2026"}})"));
}

} // namespace
