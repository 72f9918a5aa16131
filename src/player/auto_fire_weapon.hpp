#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/template.hpp"

class PlayerHealth;
namespace eng {
class AudioSource;
class Collider;
} // namespace eng

// What the five ship weapons share: the values copied from the run when the weapon starts, and
// the repeating fire step that InvokeAutoFire sets going.
class AutoFireWeapon : public eng::Component {
public:
    float attackSpeed = 0.0f; // seconds between two fire steps
    float bulletSpeed = 0.0f;
    int bulletDamage = 0;
    float nextAttack = 0.0f; // delay before the first fire step

    // Starts the fire step by name, with the first delay and the interval fixed now. An
    // interval of 0 or less fires once.
    void InvokeAutoFire() { invokeRepeating(fireStepName(), firstDelay(), attackSpeed); }

    void start() override;
    bool callMethod(std::string_view name) override;

protected:
    virtual std::string_view fireStepName() const = 0;
    virtual void fireStep() = 0;
    virtual float firstDelay() const { return nextAttack; }
    // The first delay of this kind of weapon, once the run values are copied.
    virtual void chooseFirstDelay() {}
    virtual bool copiesDamage() const { return true; }
    // The clip the mount's audio source is given when the weapon starts.
    virtual eng::ClipRef startClip() const = 0;
    // Whether the weapon watches the ship's health.
    virtual bool watchesHealth() const { return false; }

    bool levelEnabled() const;
    bool shipDead() const;
    void playOnce(const eng::ClipRef& clip);
    // Spawns `shot` at `from` with `rotation` and sends it along its own forward axis.
    void launch(const eng::Template& shot, eng::Vec3 from, eng::Quat rotation);
    // The shot's origin: `spawn` when set, else the mount itself.
    eng::Transform& origin(const eng::Ref<eng::GameObject>& spawn) const;
    // One fire step of a shot weapon: `shot` from origin(spawn) along its facing, then `sound`.
    // Stops repeating once the level ends; holds fire while the watched ship is dead.
    void fireShot(const eng::Ref<eng::GameObject>& spawn, const eng::Template& shot,
                  const eng::ClipRef& sound);

    eng::Ref<eng::AudioSource> audioSource;
    eng::Ref<PlayerHealth> playerHealth;
};

// Bullets (Chariot of the Gods): the right mount fires half an interval after the left.
class PlayerAutofire : public AutoFireWeapon {
public:
    eng::ClipRef weaponAttackSound;
    eng::Template bulletSpawn;

    void LaunchProjectile();

protected:
    std::string_view fireStepName() const override { return "LaunchProjectile"; }
    void fireStep() override { LaunchProjectile(); }
    void chooseFirstDelay() override;
    eng::ClipRef startClip() const override { return weaponAttackSound; }
    bool watchesHealth() const override { return true; }

private:
    eng::Ref<eng::GameObject> spawn; // the mount itself
};

// Lance (Striking Carter): fires on after the ship's death, until the level ends.
class PlayerAutoLance : public AutoFireWeapon {
public:
    eng::ClipRef weaponAttackSound;
    eng::Template bulletSpawn;
    eng::Ref<eng::GameObject> spawn;

    void LaunchProjectile();

protected:
    std::string_view fireStepName() const override { return "LaunchProjectile"; }
    void fireStep() override { LaunchProjectile(); }
    eng::ClipRef startClip() const override { return weaponAttackSound; }
};

// Arc fire (Raging Pony): left, centre and right fire a third of an interval apart, each along
// its own spawn point's facing.
class PlayerAutoArcFire : public AutoFireWeapon {
public:
    eng::ClipRef weaponAttackSound;
    eng::Template bulletSpawn;
    eng::Ref<eng::GameObject> spawn;
    bool bsL = false, bsC = false, bsR = false;

    void LaunchProjectile();

protected:
    std::string_view fireStepName() const override { return "LaunchProjectile"; }
    void fireStep() override { LaunchProjectile(); }
    void chooseFirstDelay() override;
    eng::ClipRef startClip() const override { return weaponAttackSound; }
    bool watchesHealth() const override { return true; }
};

// Bomb launcher (Hills Shatterer): its first delay is the interval itself; it stops for good
// when the level ends or the ship dies.
class PlayerAutoBomb : public AutoFireWeapon {
public:
    eng::Ref<eng::GameObject> spawn;
    eng::Template bullet; // the bomb
    eng::ClipRef weaponFiring;

    void FireNovaBomb();

protected:
    std::string_view fireStepName() const override { return "FireNovaBomb"; }
    void fireStep() override { FireNovaBomb(); }
    float firstDelay() const override { return attackSpeed; }
    bool copiesDamage() const override { return false; }
    eng::ClipRef startClip() const override { return weaponFiring; }
    bool watchesHealth() const override { return true; }
};

// Nova pulse (Screaming Death): hurts every enemy within `radius` of the ship.
class PlayerAutofireNova : public AutoFireWeapon {
public:
    eng::ClipRef weaponAttackSound;
    eng::Template particleFX; // the pulse effect, which follows the ship
    eng::Ref<eng::GameObject> spawn;
    float radius = 0.0f;

    void NovaSelf();
    // The area damage of one pulse.
    void Damage();

protected:
    std::string_view fireStepName() const override { return "NovaSelf"; }
    void fireStep() override { NovaSelf(); }
    void chooseFirstDelay() override { nextAttack = attackSpeed; }
    eng::ClipRef startClip() const override { return weaponAttackSound; }

private:
    std::vector<eng::Ref<eng::Collider>> colliders; // the last area query
};
