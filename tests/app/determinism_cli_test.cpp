// A headless run replays from its seed alone, whatever the machine's speed: a run the scheduler
// keeps stopping, as a machine under load does, and a run whose HTTP replies come late end with
// the same summary as a run left alone, the slowest frame aside.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/net/time_source_process.hpp"
#include "support/data_copy.hpp"
#include "support/ruvu_process.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using std::chrono::milliseconds;

// Holds: the run goes on for kRunning, then stands still for kHeld, over and over.
constexpr milliseconds kRunning{40};
constexpr milliseconds kHeld{150};

std::vector<std::string> words(const std::string& args) {
    std::istringstream in(args);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The ruvu binary with `args`, its standard output into `out`, stopped with SIGSTOP for kHeld
// after every kRunning of running until it ends. Returns its exit code (-1 if it did not exit).
int runHeld(const std::string& args, const fs::path& out) {
    std::vector<std::string> argv = words(args);
    argv.insert(argv.begin(), RUVU_BINARY);
    std::vector<char*> raw;
    for (std::string& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    for (;;) {
        std::this_thread::sleep_for(kRunning);
        if (::waitpid(pid, &status, WNOHANG) == pid)
            break;
        ::kill(pid, SIGSTOP);
        std::this_thread::sleep_for(kHeld);
        ::kill(pid, SIGCONT);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using ruvu_test::lastLine;

class HeldRun : public RuvuStoreFixture, public ::testing::WithParamInterface<const char*> {
protected:
    HeldRun()
        : RuvuStoreFixture("ruvu-held-") {}
};

TEST_P(HeldRun, EndsAsARunLeftAlone) {
    // The daily reward's day comes from a source of the test's own, fixed, so the campaign
    // bot's menu has a reply to wait for.
    TimeSourceProcess source({"--date", "05-14-2024/10:30:00"});
    const std::string args = std::string(GetParam()) + " --time-source " + source.url();

    const RuvuRun alone = runRuvu(args + " --store " + (dir / "alone.db").string());
    ASSERT_EQ(alone.exitCode, 0) << alone.out;
    const fs::path heldOut = dir / "held.json";
    ASSERT_EQ(runHeld(args + " --store " + (dir / "held.db").string(), heldOut), 0);

    json a = lastLine(alone.out);
    json h = lastLine(ruvu_test::readText(heldOut));
    ASSERT_TRUE(a.is_object()) << alone.out;
    ASSERT_TRUE(h.is_object()) << ruvu_test::readText(heldOut);
    // A hold fell inside a frame, or this run proves nothing.
    EXPECT_GE(h.value("longestFrameMs", 0.0), static_cast<double>(kHeld.count()));
    // What the machine measured, not what the game did.
    for (const char* measured : {"longestFrameMs", "peakRssMb"}) {
        a.erase(measured);
        h.erase(measured);
    }
    EXPECT_EQ(h, a);
}

// A day source on loopback whose every reply comes `delay` after the question.
class SlowDaySource {
public:
    explicit SlowDaySource(milliseconds delay) {
        server_.Get("/set_date.php", [this, delay](const httplib::Request&, httplib::Response& r) {
            for (milliseconds waited{0}; waited < delay && !stopping_; waited += milliseconds{10})
                std::this_thread::sleep_for(milliseconds{10});
            r.set_content("05-14-2024/10:30:00", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~SlowDaySource() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    SlowDaySource(const SlowDaySource&) = delete;
    SlowDaySource& operator=(const SlowDaySource&) = delete;
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/set_date.php";
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
};

class LateReply : public RuvuStoreFixture {
protected:
    LateReply()
        : RuvuStoreFixture("ruvu-late-") {}
};

// A headless frame waits for the replies in flight, so a reply that takes its time reaches the
// menu on the same frame as a quick one, and the campaign bot claims the reward as early.
TEST_F(LateReply, ReachesTheGameOnTheFrameAQuickOneDoes) {
    const std::string args = "--headless --autoplay --campaign --seed 3 --frames 1500";
    json summaries[2];
    const milliseconds delays[2] = {milliseconds{0}, milliseconds{400}};
    for (int i = 0; i < 2; ++i) {
        const SlowDaySource source(delays[i]);
        const RuvuRun r = runRuvu(args + " --time-source " + source.url() + " --store " +
                                  (dir / ("run" + std::to_string(i) + ".db")).string());
        ASSERT_EQ(r.exitCode, 0) << r.out;
        summaries[i] = lastLine(r.out);
        ASSERT_TRUE(summaries[i].is_object()) << r.out;
        summaries[i].erase("longestFrameMs");
        summaries[i].erase("peakRssMb");
    }
    EXPECT_EQ(summaries[0].value("dailyRewards", 0), 1) << summaries[0];
    EXPECT_EQ(summaries[1], summaries[0]);
}

// A level through the Loader to its end screen; the campaign bot through the menu, the daily
// reward's claim and into its first level.
INSTANTIATE_TEST_SUITE_P(
    Runs, HeldRun,
    ::testing::Values("--headless --autoplay --scene Level01 --ship 2 --difficulty 1 --seed 7",
                      "--headless --autoplay --campaign --seed 3 --frames 2500"));

} // namespace
