#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

// The level's pickup generator as a dying enemy reaches it: PowerUp derives from it, so an
// enemy rolls for a pickup without reaching up to the player's folder.
class PickupRoll : public eng::Component {
public:
    // May drop one pickup at `position`.
    virtual void GeneratePowerUp(eng::Vec3 position) = 0;
};
