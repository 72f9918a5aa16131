#pragma once
#include <string>

#include "platform/core/component.hpp"

class BossHealthBar;
class Health;

// Marks a boss's main body: while it lives it pushes its hit points to the scene's boss bar, if
// it has one, and when it goes at 0 hit points (killed, not escaped or closed with its scene)
// the bar counts a boss defeated.
class BossLife : public eng::Component {
public:
    std::string englishName;
    std::string frenchName;

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    eng::Ref<Health> health_;
    eng::Ref<BossHealthBar> bar_;
};
