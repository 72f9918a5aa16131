#pragma once
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/template.hpp"

// Hit points, stones and kill credit are ints from the designer's data: their sums and
// products saturate at the int range instead of wrapping.
constexpr int clampedToInt(std::int64_t v) {
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int>(v);
}

class AudioDidaHit;
class DifficultyModifier;
class RunChoice;
class ObjectiveManager;
class OnHitEffect;
class PickupRoll;
class VictoryConditions;

// An enemy's hit points and its death: explosion, pickup roll, Ruvuruzav stones, kill credit,
// removal. Every weapon damages an enemy through TakeDamage. It also keeps the level's
// live-enemy count in step: one up when the enemy is created, one down when it goes away.
class Health : public eng::Component {
public:
    std::int32_t MaxHealth = 1; // the Normal value; scaled for Hard and Insane on creation
    std::int32_t CurrentHealth = 0;
    bool isABoss = false;
    eng::Ref<OnHitEffect> onHitEffect;
    eng::Template fxExplosion;
    eng::Template ruvuruzavs; // one stone
    std::int32_t ruvuruzavsNumber = 0;
    eng::Ref<eng::GameObject> collectibleFolder;
    eng::Vec3 dropAreaCenter;
    eng::Vec3 dropAreaSize;
    std::int32_t victoryCountValue = 0; // kill credit
    eng::Ref<PickupRoll> powerUp;       // the level's PowerUp
    eng::Ref<AudioDidaHit> audioDidaHit;
    eng::Ref<ObjectiveManager> objManager;
    eng::Ref<VictoryConditions> victoryConditions;
    eng::Ref<DifficultyModifier> difficultyModifiers;
    eng::Ref<RunChoice> levelInitialization;

    void TakeDamage(int amount);
    void Death();
    void DropOnDeath();
    void SpawnRuvuruzav();

    void awake() override;
    void start() override;
    void onDestroy() override;
};
