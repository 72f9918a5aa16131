#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/system.hpp"

namespace eng {

class World;

// What the device does for the game outside its own window: opening a web address in the
// browser, a pulse of vibration. A front end that can installs its way (the desktop's default
// browser, a new tab on the web); without one (headless, tests) the address is only logged.
class Application : public System {
public:
    // Opens `url`; true when the device took it.
    using UrlOpener = std::function<bool(const std::string& url)>;
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    // Only http and https addresses are handed over; another one is refused with a warning.
    // False when refused or when the device could not open it (also with a warning).
    bool openURL(std::string_view url);
    // Every address handed over, in order, opened or not (for headless runs and tests).
    const std::vector<std::string>& openedUrls() const { return opened_; }

    // The player left the game for a while (the page hidden, the window's focus lost or
    // minimised). The front ends report it; behaviours that hold a run listen, and are told at
    // once, since a hidden page may run no frame before it comes back.
    void leaveForeground();
    int foregroundLeaves() const { return leaves_; }
    // While a replay plays, the viewer's own leaves are not the run's: only the ones it
    // recorded count (replayLeave).
    void ignoreLeaves(bool ignore) { ignoreLeaves_ = ignore; }
    void replayLeave();
    // Returns an id for removeLeaveListener.
    int addLeaveListener(std::function<void()> listener);
    void removeLeaveListener(int id);

    // A pulse of the device's vibration (a phone's motor, a pad's rumble), `strength` 0..1.
    struct Pulse {
        float strength = 1.0f;
        int milliseconds = 100;
    };
    // A front end whose device can vibrate installs its way (navigator.vibrate, SDL's rumble).
    using Vibrator = std::function<void(const Pulse&)>;
    void setVibrator(Vibrator vibrator) { vibrator_ = std::move(vibrator); }
    // Hands the pulse to the device; without a vibrator it is only counted.
    void vibrate(const Pulse& pulse);
    // Every pulse asked for (for headless runs and tests).
    int vibrations() const { return vibrations_; }

private:
    UrlOpener opener_;
    Vibrator vibrator_;
    int vibrations_ = 0;
    std::vector<std::pair<int, std::function<void()>>> leaveListeners_;
    int nextListener_ = 1;
    int leaves_ = 0;
    bool ignoreLeaves_ = false;
    std::vector<std::string> opened_;
};

Application& application(World& world);

} // namespace eng
