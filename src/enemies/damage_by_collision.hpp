#pragma once
#include "platform/core/component.hpp"

// An enemy's ramming contact with the ship: whether a ram costs the ship the enemy's full hit
// points or half of them. The contact itself is handled with the ship's own damage.
class DamageByCollision : public eng::Component {
public:
    bool fullDamageOnHit = true;
};
