#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// The time source program on a free loopback port for one test: started with `args` (plus
// --port 0), stopped (SIGTERM, then reaped) when this object goes, whether the test passed or not.
class TimeSourceProcess {
public:
    explicit TimeSourceProcess(std::vector<std::string> args = {}) {
        int fds[2];
        if (::pipe(fds) != 0) {
            ADD_FAILURE() << "no pipe for the time source";
            return;
        }
        args.insert(args.begin(), {RUVU_TIME_SOURCE_BINARY, "--port", "0"});
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        // "listening on http://127.0.0.1:PORT/", within a few seconds.
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 5000) > 0 &&
               ::read(fds[0], &c, 1) == 1)
            line += c;
        ::close(fds[0]);
        const std::string mark = "listening on ";
        const auto at = line.find(mark);
        if (at == std::string::npos) {
            ADD_FAILURE() << "the time source did not start: '" << line << "'";
            return;
        }
        base_ = line.substr(at + mark.size());
        while (!base_.empty() && (base_.back() == '\n' || base_.back() == '/'))
            base_.pop_back();
    }
    ~TimeSourceProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    TimeSourceProcess(const TimeSourceProcess&) = delete;
    TimeSourceProcess& operator=(const TimeSourceProcess&) = delete;

    // "http://127.0.0.1:PORT"
    const std::string& base() const { return base_; }
    std::string url(const std::string& path = "/set_date.php") const { return base_ + path; }

private:
    pid_t pid_ = -1;
    std::string base_;
};

// A loopback address where nothing listens: a port the system gave out and took back.
std::string refusedAddress();
