/*
 * Passes the game's requests to the device through callbacks a front end may install, and passes
 * word of the player leaving to registered listeners. Requests are recorded or counted even when
 * no callback is installed.
 */
#include "platform/core/application.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace eng {

Application& application(World& world) {
    return world.system<Application>();
}

bool Application::openURL(std::string_view url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        log::warning("Not opening '" + std::string(url) + "': only web addresses are opened.");
        return false;
    }
    // Recorded before the opener runs, so a failed opening is listed too, but a refused address is
    // not.
    opened_.emplace_back(url);
    if (!opener_) {
        log::info("Open in the browser: " + std::string(url) + " (no browser here)");
        return true;
    }
    if (!opener_(opened_.back())) {
        log::warning("The browser could not open " + std::string(url) + ".");
        return false;
    }
    return true;
}

void Application::vibrate(const Pulse& pulse) {
    ++vibrations_;
    if (vibrator_)
        vibrator_(pulse);
}

void Application::leaveForeground() {
    // While leaves are ignored, a direct replayLeave call still counts and notifies.
    if (!ignoreLeaves_)
        replayLeave();
}

void Application::replayLeave() {
    ++leaves_;
    // A listener may remove itself; the others are still told.
    const auto listeners = leaveListeners_;
    // Looping over a copy means a listener added during the round waits for the next leave, and
    // one removed during it may still be called.
    for (const auto& [id, listener] : listeners)
        listener();
}

int Application::addLeaveListener(std::function<void()> listener) {
    leaveListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Application::removeLeaveListener(int id) {
    std::erase_if(leaveListeners_, [id](const auto& l) { return l.first == id; });
}

} // namespace eng
