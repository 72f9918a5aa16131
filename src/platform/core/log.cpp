/*
 * Routes each log line to the innermost live capture or, with none, to the current sink. Captures
 * form a stack through previous_ with activeCapture as its top, so they must be destroyed in
 * reverse order of creation.
 */
#include "platform/core/log.hpp"

#include <cstdio>

namespace eng::log {
namespace {
Capture* activeCapture = nullptr;

void toStderr(Level level, std::string_view text) {
    const char* prefix = level == Level::Warning ? "warning: " : "";
    // The view need not end in a null character, so its length is passed as the precision.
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
    // An echoed line goes to the current sink, which is stderr only while no other is set.
    if (activeCapture->echo_)
        emit(level, text);
}

void info(std::string_view text) {
    write(Level::Info, text);
}
void warning(std::string_view text) {
    write(Level::Warning, text);
}
void setSink(Sink s) {
    // Null restores stderr, so emit can call the sink unchecked.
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

} // namespace eng::log
