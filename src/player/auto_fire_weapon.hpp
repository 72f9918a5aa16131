#pragma once
#include <string_view>

#include "platform/core/component.hpp"

// What the five ship weapons share: the values copied from the run when the weapon starts, and
// the repeating fire step that InvokeAutoFire sets going.
class AutoFireWeapon : public eng::Component {
public:
    float attackSpeed = 0.0f; // seconds between two fire steps
    float bulletSpeed = 0.0f;
    int bulletDamage = 0;
    float nextAttack = 0.0f; // delay before the first fire step

    // Starts the fire step by name, with the first delay and the interval fixed now.
    void InvokeAutoFire() { invokeRepeating(fireStepName(), firstDelay(), attackSpeed); }

    void start() override;

protected:
    virtual std::string_view fireStepName() const = 0;
    virtual float firstDelay() const { return nextAttack; }
    // The first delay of this kind of weapon, once the run values are copied.
    virtual void chooseFirstDelay() {}
    virtual bool copiesDamage() const { return true; }
};

// Bullets (Chariot of the Gods): the right mount fires half an interval after the left.
class PlayerAutofire : public AutoFireWeapon {
protected:
    std::string_view fireStepName() const override { return "LaunchProjectile"; }
    void chooseFirstDelay() override;
};

// Lance (Striking Carter).
class PlayerAutoLance : public AutoFireWeapon {
protected:
    std::string_view fireStepName() const override { return "LaunchProjectile"; }
};

// Arc fire (Raging Pony): left, centre and right fire a third of an interval apart.
class PlayerAutoArcFire : public AutoFireWeapon {
public:
    bool bsL = false, bsC = false, bsR = false;

protected:
    std::string_view fireStepName() const override { return "LaunchProjectile"; }
    void chooseFirstDelay() override;
};

// Bomb launcher (Hills Shatterer): its first delay is the interval itself.
class PlayerAutoBomb : public AutoFireWeapon {
protected:
    std::string_view fireStepName() const override { return "FireNovaBomb"; }
    float firstDelay() const override { return attackSpeed; }
    bool copiesDamage() const override { return false; }
};

// Nova pulse (Screaming Death).
class PlayerAutofireNova : public AutoFireWeapon {
public:
    float radius = 0.0f;

protected:
    std::string_view fireStepName() const override { return "NovaSelf"; }
    void chooseFirstDelay() override { nextAttack = attackSpeed; }
};
