/*
 * Starts and stops a private X server, runs child programs under a time limit while collecting
 * their output, and measures brightness and colour in PNG pictures. Both process parts follow one
 * pattern: make a pipe, fork, exec in the child, and close the parent's write end so that end of
 * file can show up. The server's display name is set only after a successful start, and its
 * process lives until the owning object is destroyed. The picture measurements work on one RGBA
 * buffer and differ in how they treat pixels outside it.
 */
#include "desktop/desktop_support.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace desktop {

std::string Xvfb::program() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The `<=` gives an empty last entry its turn: for "/a:" the second pass starts at 3, the
    // length, and tries plain "Xvfb" in the current directory. When no colon is left, `end` is the
    // length and the next start lies past it, which ends the loop.
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / "Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return {};
}

bool Xvfb::start(std::string& error) {
    const std::string xvfb = program();
    if (xvfb.empty()) {
        error = "Xvfb is not installed";
        return false;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        error = "no pipe";
        return false;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        // The server picks a free display itself and writes its number down the pipe.
        const std::string fd = std::to_string(fds[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1080x1920x24",
                "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // With the parent's write end closed, a server that dies without writing gives end of file, so
    // the read loop stops with an empty number instead of blocking for good.
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    // A child that was forked but reported nothing stays in pid_, so the destructor still ends and
    // reaps it; after a failed fork pid_ is -1 and the destructor does nothing.
    if (pid_ < 0 || number.empty()) {
        error = "Xvfb did not start";
        return false;
    }
    display_ = ":" + number;
    return true;
}

Xvfb::~Xvfb() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

Run run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
        int limitSeconds) {
    Run r;
    int fds[2];
    if (argv.empty() || ::pipe(fds) != 0)
        return r;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        // Set after the fork, so the test process keeps its own environment.
        for (const auto& [k, v] : env)
            ::setenv(k.c_str(), v.c_str(), 1);
        // The GL driver and D-Bus keep allocations until exit; in sanitizer builds they are
        // not ours to report.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
        // execv takes a null-terminated array of mutable pointers; these point into argv's
        // strings, which stay alive until the program image is replaced.
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    int status = 0;
    bool done = false;
    char buf[4096];
    // The pipe is drained on each pass because a child that fills it blocks in its write and would
    // never exit. Reads do not block, so the exit check and the deadline get their turn every 20
    // ms or so.
    while (!done) {
        ssize_t n = 0;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            r.output.append(buf, static_cast<std::size_t>(n));
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            done = true;
        } else if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            r.output += "\n(killed: still running after " + std::to_string(limitSeconds) + " s)";
            ::close(fds[0]);
            // exitCode keeps its initial -1 here, the same value as for a child ended by a signal.
            return r;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The child may have written between the last read and its exit, so what is left in the pipe
    // is fetched once more.
    ssize_t n = 0;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        r.output.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    // A program that could not be executed shows up as 127, from the child's _exit.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

Picture Picture::load(const std::string& path) {
    Picture p;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, so the measurements can step through the pixels
    // four bytes at a time.
    stbi_uc* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (data == nullptr) {
        p.width = p.height = 0;
        return p;
    }
    p.rgba.assign(data, data + static_cast<std::size_t>(p.width * p.height * 4));
    stbi_image_free(data);
    return p;
}

float Picture::luma(int x, int y) const {
    // There is no range check: the caller keeps x and y inside the picture. At width 540 the pixel
    // (10, 2) starts at byte (2 * 540 + 10) * 4 = 4360. The weights add up to 1, so white gives
    // 255.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return 0.2126f * rgba[i] + 0.7152f * rgba[i + 1] + 0.0722f * rgba[i + 2];
}

float Picture::brightShare(int x0, int y0, int x1, int y1, float threshold) const {
    // Clamping keeps luma in range; a rectangle that is wholly outside or has its corners swapped
    // holds no pixels and yields 0.
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    int bright = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            ++all;
            bright += luma(x, y) > threshold ? 1 : 0;
        }
    return all > 0 ? static_cast<float>(bright) / static_cast<float>(all) : 0.0f;
}

// The square has 2 * half + 1 pixels a side, and those beyond the picture's edge are left out of
// the mean. The default `above` of -1 lets black pixels count too, since their brightness is 0.
Patch Picture::mean(int cx, int cy, int half, float above) const {
    Patch p;
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            if (x >= 0 && y >= 0 && x < width && y < height && luma(x, y) > above) {
                const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
                p.r += rgba[i];
                p.g += rgba[i + 1];
                p.b += rgba[i + 2];
                p.luma += luma(x, y);
                ++n;
            }
    if (n > 0) {
        p.r /= static_cast<float>(n);
        p.g /= static_cast<float>(n);
        p.b /= static_cast<float>(n);
        p.luma /= static_cast<float>(n);
    }
    return p;
}

int Picture::distinctColours(int cap) const {
    std::set<std::uint32_t> seen;
    // Alpha is ignored, and the scan stops as soon as `cap` colours are found, so a result equal
    // to `cap` means at least that many.
    for (std::size_t i = 0; i + 3 < rgba.size() && static_cast<int>(seen.size()) < cap; i += 4)
        seen.insert(static_cast<std::uint32_t>(rgba[i]) << 16 |
                    static_cast<std::uint32_t>(rgba[i + 1]) << 8 | rgba[i + 2]);
    return static_cast<int>(seen.size());
}

} // namespace desktop
