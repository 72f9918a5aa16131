#pragma once
#include "platform/core/component.hpp"

// The run's hold on time, on the level's control object: the level's end freezes a failed run
// through it without reaching up to the run control.
class RunHold : public eng::Component {
public:
    // Applies the run's pause flag to the time scale.
    void GameStop();
};
