#pragma once
#include "platform/core/system.hpp"

// What the enemies' weapons have fired in this world, kept as they fire so that a report needs
// no walk over the scene.
class EnemyFireRecord : public eng::System {
public:
    int shotsFired = 0;
};
