/*
 * Keeps the ship's stock of power-up charges and turns each spent one into a wall that damages
 * enemies. The count lives in memory and is copied to the button's text and the store whenever a
 * charge is gained or spent. The button component turns a key press into a click and passes the
 * spending on to the ship. The wall's own component takes its damage from the run and deals it on
 * contact.
 */
#include "player/player_power_up.hpp"

#include <algorithm>

#include "enemies/health.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"

void PlayerPowerUp::start() {
    // The key is fixed here, and later writes go to this ship's entry even if the run's chosen
    // character changes.
    m_CharPUKey = keys::shipPowerUp(runState(world())._character);
    m_PowerUpAmmo = GetStoredAmmoForSelectedCharacter(runState(world())._character);
    PrintAmmo();
    if (m_PowerUpAmmo > 0)
        setButtonInteractable(true);
}

int PlayerPowerUp::GetStoredAmmoForSelectedCharacter(int character) {
    const std::string key = keys::shipPowerUp(character);
    // A character with no key plays with 0 charges. Its cached key is empty too, so store() skips
    // the write and charges picked up last only for this scene.
    if (key.empty()) {
        eng::log::warning("PlayerPowerUp: no ship " + std::to_string(character) +
                          "; its power-up charges are 0 and not stored.");
        return 0;
    }
    const int stored = keys::readInt(world().store(), key);
    if (stored < 0 || stored > kMaxAmmo) {
        // A stored 150 is used as 99 and a stored -5 as 0. The store itself keeps the old number
        // until the next charge is gained or spent.
        const int kept = std::clamp(stored, 0, kMaxAmmo);
        eng::log::warning("PlayerPowerUp: \"" + key + "\" holds " + std::to_string(stored) +
                          " charges, outside 0 to " + std::to_string(kMaxAmmo) + "; " +
                          std::to_string(kept) + " are used.");
        return kept;
    }
    return stored;
}

void PlayerPowerUp::StoreAmmoForSelectedCharacter(int count) {
    // Writes the store alone; the count in memory and the text on the button stay as they are.
    store(count);
}

void PlayerPowerUp::store(int count) {
    if (!m_CharPUKey.empty())
        world().store().setInt(m_CharPUKey, count);
}

int PlayerPowerUp::AddAmmo() {
    // At 99 another charge changes nothing. Text and store are left to GetAmmo, so a direct caller
    // must update them itself.
    m_PowerUpAmmo = std::min(m_PowerUpAmmo + 1, kMaxAmmo);
    setButtonInteractable(true);
    return m_PowerUpAmmo;
}

int PlayerPowerUp::RemoveAmmo() {
    if (m_PowerUpAmmo >= 1)
        --m_PowerUpAmmo;
    // Spending the last charge switches the button off, and AddAmmo switches it on again.
    if (m_PowerUpAmmo <= 0) {
        m_PowerUpAmmo = 0;
        setButtonInteractable(false);
    }
    return m_PowerUpAmmo;
}

void PlayerPowerUp::GetAmmo() {
    AddAmmo();
    PrintAmmo();
    store(m_PowerUpAmmo);
}

void PlayerPowerUp::SpendAmmo() {
    RemoveAmmo();
    PrintAmmo();
    store(m_PowerUpAmmo);
    InstantiatePowerUp();
}

void PlayerPowerUp::PrintAmmo() {
    if (eng::GameObject* holder = m_PowerUpButtonText.get())
        if (auto* text = holder->getComponent<eng::Text>())
            text->text = std::to_string(m_PowerUpAmmo);
}

void PlayerPowerUp::InstantiatePowerUp() {
    eng::log::info("Power Up !");
    ++released_;
    if (m_PowerUpInstance)
        world().instantiate(m_PowerUpInstance, kWallOrigin, eng::Quat::identity());
}

void PlayerPowerUp::setButtonInteractable(bool on) {
    // A missing holder or button is skipped, so the count works without a display.
    if (eng::GameObject* holder = m_PowerUpButton.get())
        if (auto* button = holder->getComponent<eng::Button>())
            button->interactable = on;
}

void PowerUpButtonPush::start() {
    m_PlayerGameObj = world().findWithTag("Player");
}

void PowerUpButtonPush::update() {
    if (!world().input().controls.wasPressed(eng::Control::PowerUp))
        return;
    // Going through the button makes the key obey the same state as a tap: once RemoveAmmo has
    // switched the button off, the key does nothing either.
    if (auto* button = getComponent<eng::Button>(); button && button->interactableInHierarchy())
        button->click();
}

void PowerUpButtonPush::ActivatePowerUp() {
    // Looks again when the ship wasn't there at start or has since been replaced.
    if (!m_PlayerGameObj)
        m_PlayerGameObj = world().findWithTag("Player");
    if (eng::GameObject* ship = m_PlayerGameObj.get())
        if (auto* charges = ship->getComponent<PlayerPowerUp>())
            charges->SpendAmmo();
    eng::log::info("ActivatePowerUp();");
}

void PowerUpDamage::start() {
    // Fixed once for this wall: a strength of 25 gives 100, and an attack pickup collected while
    // it flies changes only later walls.
    powerUpDmgValue = runState(world())._attackStrength * 4;
}

void PowerUpDamage::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag("Enemies"))
        return;
    // Tagged objects without hit points are passed over.
    if (auto* health = other.gameObject().getComponent<Health>())
        health->TakeDamage(powerUpDmgValue);
}
