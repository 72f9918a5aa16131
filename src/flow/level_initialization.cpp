/*
 * Turns the stored choice of ship and difficulty into the state of a new level. The work in
 * awake() fills the static run values that other components read, and start() then hands over to
 * GameReady, which freezes time on the ready panel.
 */
#include "flow/level_initialization.hpp"

#include "flow/game_ready.hpp"
#include "flow/store_keys.hpp"
#include "menus/ship_tables.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"

void LevelInitialization::awake() {
    // Must come before CharacterSelection(), which compares each index with it. With nothing
    // stored, the catalogue gives ship 2.
    _character = keys::readInt(world().store(), keys::character);
    CharacterSelection();
    DifficultySelection(keys::readInt(world().store(), keys::difficultySelected));
}

void LevelInitialization::CharacterSelection() {
    const eng::PreferenceStore& store = world().store();
    for (std::size_t i = 0; i < characterObjIndex.size(); ++i) {
        eng::GameObject* ship = characterObjIndex[i].get();
        // If no index matches, all ships end up hidden and the run values keep what the previous
        // level left in them.
        if (static_cast<int>(i) != _character) {
            if (ship != nullptr)
                ship->setActive(false);
            continue;
        }
        if (ship != nullptr)
            ship->setActive(true);
        // A store the hangar has never written to (a first visit) flies the ship at its stored
        // upgrade levels, as the hangar would write them, rather than at zero.
        const ships::RunValues fresh =
            ships::runValues(_character, ships::storedLevels(store, _character));
        // The choice is made key by key: a store holding only the movement key supplies that one
        // value, and the other four come from `fresh`.
        const auto f = [&store](std::string_view key, float fallback) {
            return store.hasKey(key) ? store.getFloat(key) : fallback;
        };
        const auto n = [&store](std::string_view key, int fallback) {
            return store.hasKey(key) ? store.getInt(key) : fallback;
        };
        _movement = f(keys::movement, fresh.movement);
        _attackSpeed = f(keys::attackSpeed, fresh.attackSpeed);
        _attackStrength = n(keys::attackStrength, fresh.attackStrength);
        _structure = n(keys::structure, fresh.structure);
        _velocity = f(keys::velocity, fresh.velocity);
    }
}

void LevelInitialization::DifficultySelection(int i) {
    if (i < 0 || i > 2)
        return;
    // All three are written together so that exactly one is true: 1 gives false, true, false.
    isNormal = i == 0;
    isHard = i == 1;
    isInsane = i == 2;
}

void LevelInitialization::start() {
    if (eng::GameObject* control = world().find("LevelInitialization"))
        gameReady = control->getComponent<GameReady>();
    if (gameReady)
        gameReady->GameStart();
}
