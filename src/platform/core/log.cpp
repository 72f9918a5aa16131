/*
 * Routes each log line to the current sink or into the innermost live Capture, which passes it on
 * only when it echoes. Captures chain through previous_, so they must be destroyed in reverse
 * order of creation. The sink and the active capture are plain globals without locking.
 */
#include "platform/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace eng::log {
namespace {
Capture* activeCapture = nullptr;

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// The recursion ends after one step, since escaped() leaves no control byte; a limit of
// text.size() keeps the line uncut. Newlines and tabs in such a line are escaped too.
void toStderr(Level level, std::string_view text) {
    const char* prefix = level == Level::Warning ? "warning: " : "";
    // The terminal is never driven by a line: any control byte left in one goes out escaped.
    for (const char c : text)
        if (isControl(static_cast<unsigned char>(c)) && c != '\n' && c != '\t')
            return toStderr(level, escaped(text, text.size()));
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

Sink sink = toStderr;

void emit(Level level, std::string_view text) {
    sink(level, text);
}
} // namespace

void write(Level level, std::string_view text) {
    if (activeCapture == nullptr) {
        emit(level, text);
        return;
    }
    activeCapture->lines_.push_back({level, std::string(text)});
    if (activeCapture->echo_)
        emit(level, text);
}

void info(std::string_view text) {
    write(Level::Info, text);
}
void warning(std::string_view text) {
    write(Level::Warning, text);
}
// Null brings stderr back, so sink is never null when emit calls it.
void setSink(Sink s) {
    sink = s != nullptr ? s : toStderr;
}

Capture::Capture(bool echo)
    : echo_(echo)
    , previous_(activeCapture) {
    activeCapture = this;
}
Capture::~Capture() {
    activeCapture = previous_;
}

std::vector<std::string> Capture::warnings() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == Level::Warning)
            out.push_back(l.text);
    return out;
}

bool Capture::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos)
            return true;
    return false;
}

// The limit counts input bytes, so the result can be longer: the single byte 0x1b becomes four
// characters. Bytes from 0x80 up pass unchanged, and a cut may split a UTF-8 character.
std::string escaped(std::string_view text, std::size_t limit) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    const std::size_t shown = std::min(text.size(), limit);
    out.reserve(shown + 8);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (isControl(c))
            out += {'\\', 'x', hex[c >> 4], hex[c & 15]};
        else
            out += static_cast<char>(c);
    }
    if (shown < text.size())
        out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace eng::log
