#pragma once
#include "platform/core/component.hpp"

class PowerUp;
namespace eng {
class AudioSource;
class Collider;
} // namespace eng

// What the three pickups share: on touching the ship (tag "Player"), and nothing else, the
// collect sound plays on the "EnemyManager" source, which outlives the pickup; the pickup
// does its part and removes itself.
class Collectible : public eng::Component {
public:
    eng::Ref<PowerUp> powerUp;
    eng::Ref<eng::AudioSource> audioSource;

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;

protected:
    // The objects the pickup works with, looked up when it starts (or at its first contact,
    // if that comes first).
    virtual void findParts();
    // The pickup's own part, after the sound and before the removal.
    virtual void collect(PowerUp& generator) = 0;
};

// The ship hits harder for the rest of the run: the run's attack speed times the generator's
// factor, its strength times the whole part of the other factor.
class CollectibleAttack : public Collectible {
protected:
    void collect(PowerUp& generator) override;
};

// Hit points back, never past the maximum.
class CollectibleRepair : public Collectible {
public:
    eng::Ref<eng::GameObject> playerObject;

protected:
    void findParts() override;
    void collect(PowerUp& generator) override;
};

// One power-up charge for the ship.
class CollectibleLuck : public Collectible {
public:
    eng::Ref<eng::GameObject> playerObject;

protected:
    void findParts() override;
    void collect(PowerUp& generator) override;
};
