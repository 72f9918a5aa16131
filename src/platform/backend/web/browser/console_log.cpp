/*
 * Installs a log sink that prints warnings as console warnings and every other level as plain
 * console lines.
 */
#include "platform/backend/web/browser/console_log.hpp"

#include <emscripten/console.h>
#include <string>

#include "platform/core/log.hpp"

namespace eng {
namespace {
void toConsole(log::Level level, std::string_view text) {
    // The console functions need a null-terminated string.
    const std::string line(text);
    if (level == log::Level::Warning)
        emscripten_console_warn(line.c_str());
    else
        emscripten_console_log(line.c_str());
}
} // namespace

void logToBrowserConsole() {
    log::setSink(toConsole);
}

} // namespace eng
