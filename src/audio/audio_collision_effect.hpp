#pragma once
#include "platform/core/component.hpp"
#include "platform/core/template.hpp"

// Sticks a short-lived effect on an enemy that touches this object's trigger.
class AudioCollisionEffect : public eng::Component {
public:
    eng::Template particleFX;
    static constexpr double kEffectSeconds = 2.0;

    void onTriggerEnter(eng::Collider& other) override;
};
