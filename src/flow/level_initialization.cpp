#include "flow/level_initialization.hpp"

#include "flow/game_ready.hpp"
#include "flow/store_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"

void LevelInitialization::awake() {
    _character = world().store().getInt(keys::character, keys::defaultCharacter);
    CharacterSelection();
    DifficultySelection(world().store().getInt(keys::difficultySelected, 0));
}

void LevelInitialization::CharacterSelection() {
    const eng::PreferenceStore& store = world().store();
    for (std::size_t i = 0; i < characterObjIndex.size(); ++i) {
        eng::GameObject* ship = characterObjIndex[i].get();
        if (static_cast<int>(i) != _character) {
            if (ship != nullptr)
                ship->setActive(false);
            continue;
        }
        if (ship != nullptr)
            ship->setActive(true);
        _movement = store.getFloat(keys::movement);
        _attackSpeed = store.getFloat(keys::attackSpeed);
        _attackStrength = store.getInt(keys::attackStrength);
        _structure = store.getInt(keys::structure);
        _velocity = store.getFloat(keys::velocity);
    }
}

void LevelInitialization::DifficultySelection(int i) {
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
