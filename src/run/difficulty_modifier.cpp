/*
 * Finds a level's difficulty settings through its control object and applies multipliers to whole
 * figures.
 */
#include "run/difficulty_modifier.hpp"

#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"
#include "run/run_choice.hpp"

eng::GameObject* findDifficulty(eng::World& world, eng::Ref<DifficultyModifier>& modifiers,
                                eng::Ref<RunChoice>& flags) {
    eng::GameObject* control = world.find("LevelInitialization");
    // Without a control object both references keep what they held before.
    if (control != nullptr) {
        modifiers = control->getComponent<DifficultyModifier>();
        flags = control->getComponent<RunChoice>();
    }
    return control;
}

// With halves going to the even neighbour, 5 times 0.5 gives 2 and 7 times 0.5 gives 4.
int scaledWhole(int value, float factor) {
    return eng::roundToInt(static_cast<double>(factor * static_cast<float>(value)));
}
