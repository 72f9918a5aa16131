#pragma once
#include <span>
#include <vector>

#include "enemies/pickup_roll.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/template.hpp"

// The level's pickup generator on "EnemyManager": a destroyed enemy may drop an attack, repair
// or luck pickup. The pickups themselves are behaviours of their templates.
class PowerUp : public PickupRoll {
public:
    std::vector<eng::Template> powerUpCollectibles; // attack, repair, luck
    float attackSpeedMultiplier = 1.0f;
    float attackStrengthMultipler = 1.0f; // only its whole part counts
    int luckCollectible = 0;              // read by nothing
    int healthCollectible = 0;            // hit points a repair gives
    int spawnValue = 0;                   // a drop happens when the first draw is at most this
    int maxSpawnValue = 1;                // upper end (left out) of both draws
    int attackSpawnValue = 0;
    int healthSpawnValue = 0;
    int luckSpawnValue = 0;
    float collectibleSpeed = 0.0f;
    eng::ClipRef collectibleCollect;

    // May drop one pickup at `position`.
    void GeneratePowerUp(eng::Vec3 position) override;

    // For the run's summary and the bot: what dropped, what the ship took, and the pickups
    // still in flight (some entries may be gone; test them).
    int pickupsDropped() const { return dropped_; }
    int pickupsCollected() const { return collected_; }
    void noteCollected() { ++collected_; }
    std::span<const eng::Ref<eng::GameObject>> liveDrops() const { return live_; }

private:
    int minSpawnValue = 1;
    int dropped_ = 0;
    int collected_ = 0;
    // Recycled storage: each level's list grows into the last one's.
    std::vector<eng::Ref<eng::GameObject>, eng::Recycling<eng::Ref<eng::GameObject>>> live_;
};
