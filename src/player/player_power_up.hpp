#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/template.hpp"

namespace eng {
class Collider;
}

// The ship's power-up charges: stored per ship (at most kMaxAmmo), shown on the display's
// button, and spent one at a time to release the power-up wall.
class PlayerPowerUp : public eng::Component {
public:
    static constexpr int kMaxAmmo = 99;
    // Where the wall is released, facing up the screen.
    static constexpr eng::Vec3 kWallOrigin{0.0f, 36.2f, -12.0f};

    eng::Ref<eng::GameObject> m_PowerUpButton;     // carries the button
    eng::Ref<eng::GameObject> m_PowerUpButtonText; // carries the text with the count

    // One charge more, shown and stored (a luck pickup).
    void GetAmmo();
    // One charge less, shown and stored, and the wall released.
    void SpendAmmo();
    int AddAmmo();
    int RemoveAmmo();
    void PrintAmmo();
    int GetStoredAmmoForSelectedCharacter(int character);
    void StoreAmmoForSelectedCharacter(int count);
    void InstantiatePowerUp();

    void setPowerUpInstance(eng::Template wall) { m_PowerUpInstance = std::move(wall); }
    int ammo() const { return m_PowerUpAmmo; }
    // Walls released in this scene, for the run's summary.
    int wallsReleased() const { return released_; }

    void start() override;

private:
    void setButtonInteractable(bool on);
    void store(int count);

    int m_PowerUpAmmo = 0;
    std::string m_CharPUKey;
    eng::Template m_PowerUpInstance;
    int released_ = 0;
};

// The power-up button's click: spends a charge of the ship's. Space or a pad's X or Y presses
// the button as a tap would, while it can be pressed.
class PowerUpButtonPush : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_PlayerGameObj;

    void ActivatePowerUp();

    void start() override;
    void update() override;
};

// The wall's damage: four times the run's attack strength when it is released, dealt to every
// enemy it enters; the wall flies on.
class PowerUpDamage : public eng::Component {
public:
    int damage() const { return powerUpDmgValue; }

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    int powerUpDmgValue = 0;
};

// Marks the power-up controls on the display; it does nothing.
class PowerUpBar : public eng::Component {};
