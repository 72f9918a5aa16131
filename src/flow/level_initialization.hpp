#pragma once
#include <vector>

#include "platform/core/component.hpp"

class GameReady;

// The level's control object "LevelInitialization": reads the chosen ship and difficulty when
// the level is created, and holds the run on the ready panel before the first frame.
class LevelInitialization : public eng::Component {
public:
    bool isNormal = false;
    bool isHard = false;
    bool isInsane = false;
    std::vector<eng::Ref<eng::GameObject>> characterObjIndex; // element i is ship i

    // The chosen ship and its run values, rewritten at every level start.
    static inline int _character = 0;
    static inline float _movement = 0.0f;
    static inline float _attackSpeed = 0.0f;
    static inline int _attackStrength = 0;
    static inline int _structure = 0;
    static inline float _velocity = 0.0f;

    // Shows ship `_character` and loads its run values.
    void CharacterSelection();
    // Raises the flag of difficulty i; outside 0 to 2 nothing changes.
    void DifficultySelection(int i);

    void awake() override;
    void start() override;

private:
    eng::Ref<GameReady> gameReady;
};
