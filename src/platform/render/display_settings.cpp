/*
 * Stores each accepted resolution request, passes it to the front end's handler, and keeps the
 * enabled shader keywords as a set of names. A request is recorded and counted before the handler
 * runs, so a handler that reads them back finds the new values. Keywords are not counted: one
 * disable undoes several enables.
 */
#include "platform/render/display_settings.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace eng {

void DisplaySettings::setResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        log::warning("display: a resolution of " + std::to_string(width) + " x " +
                     std::to_string(height) + " is refused.");
        return;
    }
    requested_ = {width, height, fullScreen};
    ++requests_;
    if (handler_) {
        handler_(requested_);
        return;
    }
    log::info("display: " + std::to_string(width) + " x " + std::to_string(height) +
              (fullScreen ? " full screen" : " windowed") +
              " asked for; this screen keeps its size.");
}

void DisplaySettings::enableKeyword(std::string_view keyword) {
    // Looking up first builds a std::string only for a new keyword.
    if (!isKeywordEnabled(keyword))
        keywords_.emplace(keyword);
}

void DisplaySettings::disableKeyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end())
        keywords_.erase(it);
}

bool DisplaySettings::isKeywordEnabled(std::string_view keyword) const {
    return keywords_.find(keyword) != keywords_.end();
}

DisplaySettings& display(World& world) {
    return world.system<DisplaySettings>();
}

} // namespace eng
