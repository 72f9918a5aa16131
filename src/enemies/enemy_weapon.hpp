#pragma once
#include <cstdint>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/template.hpp"

class DifficultyModifier;
class EnemyFireRecord;
class RunChoice;
namespace eng {
class AudioSource;
}

// What the three enemy weapons share: the values set on the enemy's template, scaled by the
// difficulty when the enemy is created, and the making of one shot.
class EnemyWeapon : public eng::Component {
public:
    eng::Template projectile;        // the shot; it carries DidaBullet and a body
    eng::Ref<eng::GameObject> spawn; // the muzzle
    float delay = 0.0f;              // seconds; what it delays depends on the weapon
    float attackSpeed = 0.0f;        // seconds; likewise
    float bulletSpeed = 0.0f;
    std::int32_t bulletStrenght = 0; // damage of each shot, in ship hit points
    eng::Ref<eng::AudioSource> audioSource;
    eng::ClipRef weaponAttackSound;
    eng::Ref<DifficultyModifier> difficultyModifiers;
    eng::Ref<RunChoice> levelInitialization;

    // Takes the difficulty from the level's control object and scales the values by it.
    void awake() override;
    // Gives the enemy's audio source the weapon's sound.
    void start() override;

protected:
    // A copy of `projectile` at the muzzle with its damage set and counted as fired, keeping
    // the template's rotation or unrotated; none without a projectile.
    eng::GameObject* spawnShot(bool keepTemplateRotation);
    void playShot();
    // Sends the shot at `target`, arriving where it is after 1 / bulletSpeed seconds: the
    // farther the target, the faster the shot.
    void aimAt(eng::GameObject& shot, eng::Vec3 target) const;

private:
    EnemyFireRecord* record_ = nullptr;
};
