#pragma once
#include "run/run_choice.hpp"

class GameReady;

// The level's control object "LevelInitialization": reads the chosen ship and difficulty when
// the level is created, and holds the run on the ready panel before the first frame. The chosen
// ship and its run values (_character, _movement...) go to the world's RunState.
class LevelInitialization : public RunChoice {
public:
    // Shows ship `_character` and loads its run values.
    void CharacterSelection();
    // Raises the flag of difficulty i; outside 0 to 2 nothing changes.
    void DifficultySelection(int i);

    void awake() override;
    void start() override;

private:
    eng::Ref<GameReady> gameReady;
};
