#pragma once
#include <vector>

#include "platform/core/component.hpp"

// What the level's control object "LevelInitialization" tells the rest of the level: the
// difficulty being flown, exactly one flag raised, and the ship models. Enemies, objectives and
// the ship find it here, below the run control that fills it in.
class RunChoice : public eng::Component {
public:
    bool isNormal = false;
    bool isHard = false;
    bool isInsane = false;
    std::vector<eng::Ref<eng::GameObject>> characterObjIndex; // element i is ship i
};
