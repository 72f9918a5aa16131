#pragma once
#include <array>
#include <string>

#include "platform/core/component.hpp"

class RunChoice;

// The level's kill quotas for one, two and three stars per difficulty, published for the level
// selection, and the run's kill count.
class VictoryConditions : public eng::Component {
public:
    int v_NormalQuota1S = 0, v_NormalQuota2S = 0, v_NormalQuota3S = 0;
    int v_HardQuota1S = 0, v_HardQuota2S = 0, v_HardQuota3S = 0;
    int v_InsaneQuota1S = 0, v_InsaneQuota2S = 0, v_InsaneQuota3S = 0;
    std::string _NormalVictoryKey1Star, _NormalVictoryKey2Star, _NormalVictoryKey3Star;
    std::string _HardVictoryKey1Star, _HardVictoryKey2Star, _HardVictoryKey3Star;
    std::string _InsaneVictoryKey1Star, _InsaneVictoryKey2Star, _InsaneVictoryKey3Star;
    // The run's kill count: the sum of the kill credits of the enemies destroyed.
    int victoryCount = 0;

    // The kill count as a share of the difficulty's three-star quota, 0 to 100, rounded.
    float CountingKills();

    void start() override;

private:
    float killPercentage = 0.0f;
    eng::Ref<RunChoice> levelInit;
};

// The kill quotas for one, two and three stars on the difficulty `flown` flies, judged Insane,
// Hard, then Normal as the end screen does; zeros without either.
std::array<int, 3> starQuotas(const VictoryConditions* quotas, const RunChoice* flown);
// The stars `kills` earn: one for each quota reached.
int starsFor(int kills, const std::array<int, 3>& quotas);
