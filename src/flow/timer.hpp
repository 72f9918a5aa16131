#pragma once
#include <string>

#include "platform/core/component.hpp"

namespace eng {
class Text;
}

// The elapsed game time of the run as "minutes:seconds.mmm".
class Timer : public eng::Component {
public:
    eng::Ref<eng::Text> timerText;

    // "1:5.250" for 65.25 seconds: seconds without a leading zero, three decimals.
    static std::string format(float elapsed);

    void start() override;
    void update() override;

private:
    float startTime = 0.0f;
};
