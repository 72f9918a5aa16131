#pragma once
#include "platform/core/component.hpp"
#include "platform/core/template.hpp"

// The Dozezar's shield: it swallows every player shot (tag "Bullet") that touches it, with a
// flash of `shieldFx` at the shield's own position. A ship (tag "Player") that flies into it is
// destroyed: it dies as from any other blow, so the run ends on the failure screen.
class DozezarShield : public eng::Component {
public:
    eng::Template shieldFx;
    float fxTime = 0.5f; // seconds the flash stays

    void onTriggerEnter(eng::Collider& other) override;
};
