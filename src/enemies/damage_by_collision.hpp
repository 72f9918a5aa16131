#pragma once
#include "platform/core/component.hpp"

namespace eng {
class Collider;
}

// An enemy's ramming contact with the ship. The enemy takes the ship's full structure as
// damage; `fullDamageOnHit` says whether the ship takes the enemy's full hit points or half of
// them (the ship's side is PlayerDamageByCollision).
class DamageByCollision : public eng::Component {
public:
    bool fullDamageOnHit = true;

    void onTriggerEnter(eng::Collider& other) override;
};
