/*
 * Plays the balance report's runs as child processes of the game's own binary and writes the
 * report from their results. runBalance lists the levels, makes a temporary folder and hands both
 * to a Scheduler, whose worker threads each take a job, start a child on a store of its own and
 * parse the last line it prints. Each result goes into the shared Report under one mutex. A ship's
 * levels form a chain: the stones from one level's Normal seeds set the upgrades for the next, so
 * later jobs are queued while earlier ones finish. Once the workers have joined, the report is
 * written and checked on a single thread.
 */
#include "app/balance_runner.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>

#include "app/balance_report.hpp"
#include "content/levels/level_table.hpp"
#include "platform/backend/sqlite/sqlite_store.hpp"
#include "run/store_keys.hpp"

// POSIX leaves this declaration to the program; passing it to posix_spawn gives the child the
// parent's environment.
extern char** environ;

namespace balance {
namespace fs = std::filesystem;
namespace {

// Decides which table of the report a result lands in, and whether it counts towards unlocking the
// ship's next level: CampaignNormal does, the other two do not.
enum class Kind { CampaignNormal, CampaignOther, Baseline };

// One child to start: a single seed of one Run. The upgrades are copied in when the job is queued,
// so a worker need not read the report's steps.
struct Job {
    Kind kind = Kind::Baseline;
    int level = 0;
    int difficulty = 0;
    int ship = 0;
    ships::AttributeLevels upgrades;
    int seedIndex = 0; // 0 for the first seed
};

// The last line of a child's standard output, and whether it could be started.
struct ChildOutput {
    bool started = false;
    // The raw wait status as waitpid stores it, not a plain exit code.
    int status = 0;
    std::string lastLine;
};

// Starts args[0] with its output on a pipe and its errors in a file, and blocks until the child
// ends. With the errors in a file there is one pipe to drain, so the child cannot stall on a
// second one filling up. When the pipe or the spawn fails, `started` stays false.
ChildOutput runChild(const std::vector<std::string>& args, const fs::path& errorFile) {
    ChildOutput out;
    int pipeEnds[2];
    // Close-on-exec, so the other runs' children started meanwhile do not hold this pipe open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order: the write end has to be copied onto standard
    // output before the original is closed. The copy does not inherit close-on-exec, so it
    // survives into the new program.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The pointers refer into `args`, which must stay unchanged until the spawn returns; the list
    // has to end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go before the reading starts. While it is open, read
    // would never report the end of the output and the loop below would hang.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return out;
    }
    out.started = true;
    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = read(pipeEnds[0], buffer.data(), buffer.size());
        if (n <= 0)
            break;
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    // Waits after the pipe is drained, since a child with more output than the pipe holds would
    // block and never exit. The wait also clears the ended child from the process table.
    waitpid(pid, &out.status, 0);
    // Trailing line ends go first, or the last line would come out empty: "a\nb\n" becomes "a\nb",
    // whose last line is "b". Text without a line break is taken whole.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const std::size_t lineStart = text.rfind('\n');
    out.lastLine = lineStart == std::string::npos ? text : text.substr(lineStart + 1);
    return out;
}

// The last 400 bytes of a child's error file, enough for a message: of 1000 bytes, those from 600
// on. A file that cannot be opened gives an empty string.
std::string tailOf(const fs::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 400 ? text.substr(text.size() - 400) : text;
}

// Hands jobs to worker threads and files their results. It keeps references to the settings and
// the report, so both must outlive it. While workers run, mutex_ guards the queues, the counters
// and the report's runs and steps; the list of levels is read without it and must not change.
class Scheduler {
public:
    Scheduler(const RunnerSettings& settings, Report& report, fs::path self, fs::path temp)
        : settings_(settings)
        , report_(report)
        , self_(std::move(self))
        , temp_(std::move(temp)) {}

    // Plays every run; returns how many could not be played to an end.
    int play(int processes) {
        const int levels = static_cast<int>(report_.levels.size());
        const int seeds = report_.seeds;
        // Counts the baseline for one level fewer, as the first level's is copied from the
        // campaign. With 10 levels, 5 ships and 2 seeds: (150 + 45) * 2 = 390 runs.
        total_ = (levels * kDifficulties * ships::shipCount +
                  std::max(0, levels - 1) * ships::shipCount) *
                 seeds;
        for (int k = 0; k < levels; ++k)
            for (int s = 0; s < ships::shipCount; ++s) {
                const auto ks = static_cast<std::size_t>(k);
                const auto ss = static_cast<std::size_t>(s);
                for (auto& difficulty : report_.campaign[ks]) {
                    difficulty[ss] = Run{k, 0, s, {}, {}};
                    // Sized up front so that each result can be stored at its seed's index, in
                    // whatever order the runs finish.
                    difficulty[ss].results.resize(static_cast<std::size_t>(seeds));
                }
                report_.baseline[ks][ss] = Run{k, 0, s, {}, {}};
                report_.baseline[ks][ss].results.resize(static_cast<std::size_t>(seeds));
            }
        normalLeft_.assign(report_.levels.size() * ships::shipCount, seeds);
        for (int s = 0; s < ships::shipCount; ++s) {
            // Must come before queueLevel, which reads the upgrades out of this ship's step for
            // the level.
            report_.steps[static_cast<std::size_t>(s)].resize(report_.levels.size());
            if (levels > 0)
                queueLevel(0, s);
            for (int k = 1; k < levels; ++k)
                for (int i = 0; i < seeds; ++i)
                    low_.push_back({Kind::Baseline, k, 0, s, {}, i});
        }
        std::vector<std::thread> workers;
        // Each worker waits on one child at a time, so the number of threads is the number of
        // games running at once. With fewer than one, nothing would be flown.
        for (int i = 0; i < processes; ++i)
            workers.emplace_back([this] { work(); });
        for (std::thread& t : workers)
            t.join();
        // Level 1 on Normal of the first level is its campaign run.
        if (levels > 0)
            report_.baseline[0] = report_.campaign[0][0];
        return broken_;
    }

private:
    // The upgrades for level k are known: its three difficulties may fly.
    void queueLevel(int k, int ship) {
        // Takes no lock itself: play calls it before the workers exist, record while the lock is
        // held. Sleeping workers learn of the new jobs from the notify in work.
        const auto upgrades =
            report_.steps[static_cast<std::size_t>(ship)][static_cast<std::size_t>(k)].upgrades;
        for (int i = 0; i < report_.seeds; ++i) {
            high_.push_back({Kind::CampaignNormal, k, 0, ship, upgrades, i});
            for (int d = 1; d < kDifficulties; ++d)
                middle_.push_back({Kind::CampaignOther, k, d, ship, upgrades, i});
        }
    }

    // Takes the first job of the most urgent queue that has one. Empty queues do not mean the end
    // while a run is in flight, since its result may queue another level; the worker then sleeps
    // and looks again. False means nothing is queued or running, so no more jobs can appear.
    bool next(Job& job) {
        std::unique_lock lock(mutex_);
        for (;;) {
            for (std::deque<Job>* q : {&high_, &middle_, &low_})
                if (!q->empty()) {
                    job = q->front();
                    q->pop_front();
                    // Counted under the same lock that took the job, so no other worker can find
                    // the queues empty and the count at zero in between.
                    ++running_;
                    return true;
                }
            if (running_ == 0)
                return false;
            wake_.wait(lock);
        }
    }

    void work() {
        Job job;
        while (next(job)) {
            const RunResult result = fly(job);
            std::lock_guard lock(mutex_);
            // Recording and lowering the count share one lock. If the count fell first and the
            // lock were let go, others could see no jobs and no runs and quit before the next
            // level was queued.
            record(job, result);
            --running_;
            // Wakes all sleepers: one result can bring several jobs, and after the last run every
            // waiting worker has to wake up to leave.
            wake_.notify_all();
        }
    }

    // Plays one job in a child and returns its result. The mutex is not held while the child runs,
    // or the games would go one by one.
    RunResult fly(const Job& job) {
        int id = 0;
        {
            std::lock_guard lock(mutex_);
            // A number of its own for each run keeps children that fly at the same time off each
            // other's store and error file.
            id = ++started_;
        }
        const fs::path store = temp_ / ("run" + std::to_string(id) + ".db");
        const fs::path errors = temp_ / ("run" + std::to_string(id) + ".log");
        {
            // The hangar's stored levels, which --ship turns into the run values.
            auto s = eng::SqliteStore::open(store);
            s->setInt(keys::shipThrusterLevel(job.ship), job.upgrades.thruster);
            s->setInt(keys::shipAttackSpeedLevel(job.ship), job.upgrades.attackSpeed);
            s->setInt(keys::shipAttackPowerLevel(job.ship), job.upgrades.attackPower);
            s->setInt(keys::shipHullLevel(job.ship), job.upgrades.hull);
        }
        const std::string& level = report_.levels[static_cast<std::size_t>(job.level)].name;
        std::vector<std::string> args = {self_.string(),
                                         "--headless",
                                         "--scene",
                                         level,
                                         "--autoplay",
                                         "--ship",
                                         std::to_string(job.ship),
                                         "--difficulty",
                                         std::to_string(job.difficulty),
                                         "--store",
                                         store.string(),
                                         "--seed",
                                         std::to_string(seedOf(job))};
        if (settings_.dataDir) {
            args.push_back("--data");
            args.push_back(*settings_.dataDir);
        }
        const ChildOutput child = runChild(args, errors);
        // Starts as Unfinished and parseSummary leaves it so when it fails, so a child that did
        // not start or printed no summary still yields a result to record.
        RunResult result;
        const bool ok = child.started && parseSummary(child.lastLine, result);
        std::lock_guard lock(mutex_);
        if (!ok || result.outcome == Outcome::Unfinished) {
            ++broken_;
            std::cerr << "ruvu --balance: " << level << " " << difficultyName(job.difficulty)
                      << " ship " << job.ship << " did not end: " << tailOf(errors) << "\n";
        }
        // The error code overload keeps a failed removal from throwing, which on a worker thread
        // would end the whole program.
        std::error_code ec;
        for (const fs::path& p : {store, errors})
            fs::remove(p, ec);
        return result;
    }

    std::uint64_t seedOf(const Job& job) const {
        // Seeds run on from the first: with a first seed of 7, index 2 flies seed 9.
        return settings_.seed + static_cast<std::uint64_t>(job.seedIndex);
    }

    // Under the lock.
    void record(const Job& job, const RunResult& result) {
        const auto k = static_cast<std::size_t>(job.level);
        const auto s = static_cast<std::size_t>(job.ship);
        Run& run = job.kind == Kind::Baseline
                       ? report_.baseline[k][s]
                       : report_.campaign[k][static_cast<std::size_t>(job.difficulty)][s];
        // Play filled these in with blanks, because the upgrades for later levels were not known
        // yet. Every seed of a run writes the same values.
        run.difficulty = job.difficulty;
        run.upgrades = job.upgrades;
        run.results[static_cast<std::size_t>(job.seedIndex)] = result;
        // The next level's upgrades are known once every Normal seed of this one is in.
        if (job.kind == Kind::CampaignNormal && --normalLeft_[k * ships::shipCount + s] == 0) {
            // Called for the last level too: it also fills in that level's own step, even though
            // the step it returns is then dropped.
            CampaignStep next = afterLevel(report_.steps[s][k], run);
            if (k + 1 < report_.levels.size()) {
                report_.steps[s][k + 1] = next;
                queueLevel(job.level + 1, job.ship);
            }
        }
        ++finished_;
        std::cerr << "[" << finished_ << "/" << total_ << "] " << report_.levels[k].name << " "
                  << difficultyName(job.difficulty) << " ship " << job.ship << " seed "
                  << seedOf(job) << (job.kind == Kind::Baseline ? " at level 1" : "") << ": "
                  << (result.outcome == Outcome::Victory ? "victory" : "failure") << ", "
                  << result.kills << " kills, " << result.stones << " stones\n";
    }

    const RunnerSettings& settings_;
    Report& report_;
    fs::path self_;
    fs::path temp_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Each level of the chain waits for the one before it, so a delay there delays all that
    // follow. The other difficulties and the baseline hold nothing up and fill the workers left
    // over.
    std::deque<Job> high_, middle_, low_; // the campaign's Normal chain goes first
    int running_ = 0;
    int started_ = 0;
    int finished_ = 0;
    int total_ = 0;
    int broken_ = 0;
    // Indexed by level * shipCount + ship; each entry starts at the number of seeds.
    std::vector<int> normalLeft_; // per level and ship: Normal seeds still flying
};

bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

// Returns 0 when both files were written and every run came to an end. Missed targets are reported
// but do not change the exit code.
int runBalance(const RunnerSettings& settings) {
    std::error_code ec;
    // The link names the running executable itself, so the children are the same build whatever
    // the working directory or the command line.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::cerr << "ruvu --balance: cannot find the game binary to run (" << ec.message()
                  << ")\n";
        return 1;
    }
    Report report;
    report.firstSeed = static_cast<int>(settings.seed);
    // At least one seed, as the chain moves on when a level's last Normal seed is recorded and
    // would never start with none.
    report.seeds = std::max(1, settings.seeds);
    // The campaign table's places, chapter after chapter: a place's number is its position
    // from 1, so the finale, past the last level, comes last.
    const content::levels::LevelTable& table = content::levels::gameLevels();
    for (std::size_t c = 0; c < table.campaign.chapters.size(); ++c) {
        const run::Chapter& chapter = table.campaign.chapters[c];
        for (int p = 0; p <= chapter.count(); ++p) {
            const content::levels::LevelRow* row = table.find(chapter.at(p));
            // A place without a row is skipped but keeps its number: with the third of five
            // missing, the levels are numbered 1, 2, 4, 5.
            if (row == nullptr)
                continue;
            LevelInfo info{row->name, static_cast<int>(c), p + 1, {}};
            for (std::size_t d = 0; d < info.quotas.size(); ++d)
                info.quotas[d] = row->quotas[d];
            report.levels.push_back(info);
        }
    }
    // The tables get their final size here, after the last level is added; the scheduler indexes
    // them and never grows them.
    report.campaign.resize(report.levels.size());
    report.baseline.resize(report.levels.size());
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    report.processes = settings.processes > 0 ? settings.processes : cores;

    // A fresh folder of its own: a folder left by a killed run can never hand its stores on.
    std::string pattern = (fs::temp_directory_path() / "ruvu-balance-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so afterwards `pattern` holds the path of
    // the new folder.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "ruvu --balance: cannot make a folder in " << fs::temp_directory_path() << " ("
                  << std::strerror(errno) << ")\n";
        return 1;
    }
    const fs::path temp = pattern;
    Scheduler scheduler(settings, report, self, temp);
    const int broken = scheduler.play(report.processes);
    fs::remove_all(temp, ec);

    const fs::path dir(settings.outDir);
    // An error here is not checked on its own: without the folder the files cannot be opened, and
    // `written` turns false.
    fs::create_directories(dir, ec);
    const bool written = writeFile(dir / "balance.md", markdown(report)) &&
                         writeFile(dir / "balance.svg", svgChart(report));
    int met = 0;
    const std::vector<Target> targets = checkTargets(report);
    for (const Target& t : targets)
        met += t.met ? 1 : 0;
    // The summary is one JSON line on standard output; progress and errors go to standard error,
    // so a script can read the line by itself.
    std::cout << "{\"levels\":" << report.levels.size() << ",\"unfinished\":" << broken
              << ",\"targetsMet\":" << met << ",\"targets\":" << targets.size()
              << ",\"written\":" << (written ? "true" : "false") << "}" << std::endl;
    if (!written)
        std::cerr << "ruvu --balance: cannot write the report into " << dir << "\n";
    return written && broken == 0 ? 0 : 1;
}

} // namespace balance
