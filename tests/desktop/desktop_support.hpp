#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

// What the desktop tests need around the game: a private X display, child processes and
// PNG pictures.
namespace desktop {

// A virtual X server on a free display, for as long as this lives.
class Xvfb {
public:
    // The server program, or empty when it is not installed.
    static std::string program();
    // Starts it with a portrait screen; false (and `error`) when it does not come up.
    bool start(std::string& error);
    ~Xvfb();
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Run {
    int exitCode = -1;  // -1: killed, or it ran past its time
    std::string output; // stdout and stderr
};
// Runs a program with extra environment variables and returns when it ends; a program still
// running after `limitSeconds` is killed (a hung window must not hang the test run).
Run run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
        int limitSeconds = 120);

// Mean colour of some pixels, channels and brightness 0..255.
struct Patch {
    float r = 0, g = 0, b = 0, luma = 0;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // rows from the top

    static Picture load(const std::string& path); // empty when unreadable
    bool empty() const { return width == 0; }
    // Perceived brightness 0..255 of the pixel at (x, y) from the top left.
    float luma(int x, int y) const;
    // Share of the pixels in [x0, x1) x [y0, y1) brighter than `threshold`.
    float brightShare(int x0, int y0, int x1, int y1, float threshold) const;
    // Mean colour of the pixels within `half` of (x, y) from the top left that are brighter
    // than `above`; zero when there are none.
    Patch mean(int x, int y, int half, float above = -1.0f) const;
    // Number of different colours, counting at most `cap`.
    int distinctColours(int cap = 4096) const;
};

} // namespace desktop
