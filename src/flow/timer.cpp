#include "flow/timer.hpp"

#include <cmath>

#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

std::string Timer::format(float elapsed) {
    // Minutes and seconds come from the rounded milliseconds, so 59.9996 s carries into the
    // minutes ("1:0.000") instead of showing "0:60.000".
    const auto ms = static_cast<long long>(std::nearbyint(static_cast<double>(elapsed) * 1000.0));
    const long long minutes = ms / 60000;
    const double seconds = static_cast<double>(ms % 60000) / 1000.0;
    return std::to_string(minutes) + ":" + eng::formatFixed(seconds, 3);
}

void Timer::start() {
    startTime = static_cast<float>(world().time().time);
}

void Timer::update() {
    if (eng::Text* text = timerText.get())
        text->text = format(static_cast<float>(world().time().time) - startTime);
}
