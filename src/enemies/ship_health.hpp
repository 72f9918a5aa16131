#pragma once
#include "platform/core/component.hpp"

// The ship's hit points as enemies reach them: PlayerHealth derives from it, so enemy shots,
// rams and shields hurt the ship without reaching up to the player's folder.
class ShipHealth : public eng::Component {
public:
    int MaxHealth = 0;
    int CurrentHealth = 0;
    bool isDead = false;

    // The only way to hurt the ship.
    virtual void TakeDamage(int amount) = 0;
};
