/*
 * Sets a level up from the stored choices before play begins. awake() puts the ship index into
 * RunState, then CharacterSelection shows that ship and loads its run values, and
 * DifficultySelection raises one flag. The index must be written first, because CharacterSelection
 * reads it from there. start() then hands over to GameReady, which holds the run.
 */
#include "flow/level_initialization.hpp"

#include "flow/game_ready.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "run/run_state.hpp"
#include "run/ship_tables.hpp"
#include "run/store_keys.hpp"

void LevelInitialization::awake() {
    runState(world())._character = keys::readInt(world().store(), keys::character);
    CharacterSelection();
    DifficultySelection(keys::readInt(world().store(), keys::difficultySelected));
}

void LevelInitialization::CharacterSelection() {
    const eng::PreferenceStore& store = world().store();
    RunState& run = runState(world());
    for (std::size_t i = 0; i < characterObjIndex.size(); ++i) {
        eng::GameObject* ship = characterObjIndex[i].get();
        if (static_cast<int>(i) != run._character) {
            if (ship != nullptr)
                ship->setActive(false);
            continue;
        }
        if (ship != nullptr)
            ship->setActive(true);
        // A store the hangar has never written to (a first visit) flies the ship at its stored
        // upgrade levels, as the hangar would write them, rather than at zero.
        const ships::RunValues fresh =
            ships::runValues(run.ships, run._character, ships::storedLevels(store, run._character));
        // Each value falls back by itself, so a store holding only some of the keys gives a mix.
        // hasKey tells a stored 0, which is used, from a value never written.
        const auto f = [&store](std::string_view key, float fallback) {
            return store.hasKey(key) ? store.getFloat(key) : fallback;
        };
        const auto n = [&store](std::string_view key, int fallback) {
            return store.hasKey(key) ? store.getInt(key) : fallback;
        };
        run._movement = f(keys::movement, fresh.movement);
        run._attackSpeed = f(keys::attackSpeed, fresh.attackSpeed);
        run._attackStrength = n(keys::attackStrength, fresh.attackStrength);
        run._structure = n(keys::structure, fresh.structure);
        run._velocity = f(keys::velocity, fresh.velocity);
    }
}

void LevelInitialization::DifficultySelection(int i) {
    // An index out of range leaves the flags as they were; otherwise all three are assigned, so
    // exactly one is true.
    if (i < 0 || i > 2)
        return;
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
