#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng::log {

enum class Level { Info, Warning };

struct Line {
    Level level;
    std::string text;
};

// Writes to the sink (stderr unless a backend sets another) unless a capture is active.
void info(std::string_view text);
void warning(std::string_view text);

// Where lines go; the web backend sends them to the browser console.
using Sink = void (*)(Level level, std::string_view text);
void setSink(Sink sink);

// Collects log lines for tests while it lives; lines still go to stderr when echo is true.
class Capture {
public:
    explicit Capture(bool echo = false);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    std::vector<std::string> warnings() const;
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend void write(Level, std::string_view);
    std::vector<Line> lines_;
    bool echo_;
    Capture* previous_;
};

void write(Level level, std::string_view text);

// Text from outside the game (a reply, a file's bytes, a stored value, a key name) as it may
// stand in a line: control bytes as escapes ("\\n", "\\x1b"), cut to `limit` bytes with "...".
std::string escaped(std::string_view text, std::size_t limit = 120);

} // namespace eng::log
