/*
 * Looks up the level's difficulty components and scales whole numbers by their multipliers.
 */
#include "flow/difficulty_modifier.hpp"

#include "flow/level_initialization.hpp"
#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"

eng::GameObject* findDifficulty(eng::World& world, eng::Ref<DifficultyModifier>& modifiers,
                                eng::Ref<LevelInitialization>& flags) {
    // When the object is missing, both references keep what they held.
    eng::GameObject* control = world.find("LevelInitialization");
    if (control != nullptr) {
        modifiers = control->getComponent<DifficultyModifier>();
        flags = control->getComponent<LevelInitialization>();
    }
    return control;
}

int scaledWhole(int value, float factor) {
    // Halves go to the even neighbour: 5 * 1.5 = 7.5 gives 8, but 5 * 0.5 = 2.5 gives 2.
    return eng::roundToInt(static_cast<double>(factor * static_cast<float>(value)));
}
