#pragma once
#include "platform/anim/animator_controller.hpp"

// The Zazivo's state behaviours. Its state machine has an arrival, an idle and a charge state,
// and the triggers "idle" (to the idle state) and "charge" (to the charge state); how long the
// arrival and the charge play before "idle" is taken is the machine's own.

// Arrived: rest next.
class DidaZazivoArrivalBehaviour : public eng::anim::StateBehaviour {
public:
    void onStateEnter(eng::anim::Animator& animator, const eng::anim::StateInfo&) override;
};

// Rests until `timer` has run out, then charges. The timer counts down over the boss's whole
// life and is never reset: once spent, every visit to the idle state charges on its first frame.
class DidaZazivoIdleBehaviour : public eng::anim::StateBehaviour {
public:
    float timer = 0.0f; // seconds

    void onStateUpdate(eng::anim::Animator& animator, const eng::anim::StateInfo& state) override;
};

// Charged: rest next.
class DidaZazivoChargeBehaviour : public eng::anim::StateBehaviour {
public:
    void onStateEnter(eng::anim::Animator& animator, const eng::anim::StateInfo&) override;
};
