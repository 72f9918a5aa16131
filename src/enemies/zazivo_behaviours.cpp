/*
 * Drives the state machine through triggers: arrival and charge request "idle" as soon as they are
 * entered, and idle requests "charge" once its timer is spent.
 */
#include "enemies/zazivo_behaviours.hpp"

#include "platform/anim/animator.hpp"

void DidaZazivoArrivalBehaviour::onStateEnter(eng::anim::Animator& animator,
                                              const eng::anim::StateInfo&) {
    animator.setTrigger("idle");
}

void DidaZazivoIdleBehaviour::onStateUpdate(eng::anim::Animator& animator,
                                            const eng::anim::StateInfo& state) {
    // Tested before subtracting, so the charge is requested one update after the timer reaches
    // zero.
    if (timer <= 0.0f)
        animator.setTrigger("charge");
    else
        timer -= state.deltaTime;
}

void DidaZazivoChargeBehaviour::onStateEnter(eng::anim::Animator& animator,
                                             const eng::anim::StateInfo&) {
    animator.setTrigger("idle");
}
