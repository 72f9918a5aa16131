/*
 * The shared part of the enemies' weapons: it scales their figures for the run's difficulty,
 * spawns and counts shots, plays their sound and aims them. A subclass decides when to fire, then
 * calls spawnShot() and, if it returned a shot, gives that shot its velocity.
 */
#include "enemies/enemy_weapon.hpp"

#include "enemies/dida_bullet.hpp"
#include "enemies/enemy_fire_record.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "run/difficulty_modifier.hpp"
#include "run/run_choice.hpp"

void EnemyWeapon::awake() {
    record_ = &world().system<EnemyFireRecord>();
    if (findDifficulty(world(), difficultyModifiers, levelInitialization) == nullptr) {
        eng::log::warning(typeName() + ": Can't find LevelInitialization game object.");
        return;
    }
    const DifficultyModifier* mod = difficultyModifiers.get();
    const RunChoice* flags = levelInitialization.get();
    if (mod == nullptr || flags == nullptr)
        return;
    // The gaps must be scaled before a subclass's start() hands them to its timers. They are
    // seconds, so a factor below 1 fires faster: 2 s times 0.5 is a shot each second. With both
    // flags set, both scalings apply.
    if (flags->isHard) {
        delay *= mod->dModH_AttackDelay;
        attackSpeed *= mod->dModH_AttackSpeed;
        bulletSpeed *= mod->dModH_BulletVelocity;
        bulletStrenght = scaledWhole(bulletStrenght, mod->dModH_BulletStrength);
    }
    if (flags->isInsane) {
        delay *= mod->dModI_AttackDelay;
        attackSpeed *= mod->dModI_AttackSpeed;
        bulletSpeed *= mod->dModI_BulletVelocity;
        bulletStrenght = scaledWhole(bulletStrenght, mod->dModI_BulletStrength);
    }
}

void EnemyWeapon::start() {
    audioSource = getComponent<eng::AudioSource>();
    if (eng::AudioSource* source = audioSource.get())
        source->clip = weaponAttackSound;
}

// Returns null without a projectile template. Without a muzzle object the shot starts at the
// weapon's own position.
eng::GameObject* EnemyWeapon::spawnShot(bool keepTemplateRotation) {
    if (!projectile)
        return nullptr;
    const eng::GameObject* muzzle = spawn.get();
    const eng::Vec3 at = (muzzle != nullptr ? muzzle->transform() : transform()).position();
    eng::GameObject* shot = nullptr;
    if (keepTemplateRotation) {
        // Placed before it wakes, as a copy made at a position would be.
        eng::World::BuildScope scope(world());
        shot = &world().instantiate(projectile);
        shot->transform().setPosition(at);
    } else {
        shot = &world().instantiate(projectile, at, eng::Quat::identity());
    }
    if (DidaBullet* bullet = shot->getComponent<DidaBullet>())
        bullet->bulletDamage = bulletStrenght;
    if (record_ != nullptr)
        ++record_->shotsFired;
    return shot;
}

void EnemyWeapon::playShot() {
    if (eng::AudioSource* source = audioSource.get())
        source->playOneShot(weaponAttackSound);
}

// With bulletSpeed 0.5, a target 10 units away gives 5 units per second and one 20 away gives 10;
// both are reached after 2 s.
void EnemyWeapon::aimAt(eng::GameObject& shot, eng::Vec3 target) const {
    // Not normalised, on purpose: the shot reaches the target's place in 1 / bulletSpeed
    // seconds, and one fired at a ship on the muzzle stays where it is.
    if (auto* body = shot.getComponent<eng::Rigidbody>())
        body->velocity = (target - shot.transform().position()) * bulletSpeed;
}
