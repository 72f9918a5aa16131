#pragma once
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

// The Dozezar's charges: every `delay` seconds of game time it rushes at the place where the
// ship was when the charge began, and stands there.
class DozezarCharge : public eng::Component {
public:
    // The steps are spread over frames: `speed` is the largest step per sixtieth of a second of
    // game time, so the charge keeps its pace at any frame rate and halts in a paused game.
    static constexpr float kStepSeconds = 1.0f / 60.0f;

    eng::Ref<eng::GameObject> playerObj;
    float speed = 0.25f;
    float delay = 3.0f;
    bool isPhaseOne = false;

    // The waiting routine of the charges, for the boss's whole life.
    eng::Routine DozezarPhaseOne();

    void start() override;

private:
    eng::Routine Charge(eng::Vec3 target);
};
