#include "flow/timer.hpp"

#include <cmath>

#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

std::string Timer::format(float elapsed) {
    const int minutes = static_cast<int>(elapsed) / 60;
    const float seconds = std::fmod(elapsed, 60.0f);
    return std::to_string(minutes) + ":" + eng::formatFixed(seconds, 3);
}

void Timer::start() {
    startTime = static_cast<float>(world().time().time);
}

void Timer::update() {
    if (eng::Text* text = timerText.get())
        text->text = format(static_cast<float>(world().time().time) - startTime);
}
