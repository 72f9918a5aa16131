/*
 * Stores the scene's star quotas at start and turns a kill count into a percentage or a number of
 * stars. The percentage is measured against the three-star quota of the difficulty flags found on
 * the same object, while the free functions take quotas and flags as arguments and so need no
 * start. Keys for all difficulties are written, whichever one is flown.
 */
#include "outcome/victory_conditions.hpp"

#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "run/run_choice.hpp"

void VictoryConditions::start() {
    levelInit = getComponent<RunChoice>();
    killPercentage = 0.0f;
    // Written at every start, so the level selection always shows the scene's quotas.
    eng::PreferenceStore& store = world().store();
    auto publish = [&store](const std::string& key, int quota) {
        // A key the scene left unset is not worth an empty-named entry in the store.
        if (!key.empty())
            store.setInt(key, quota);
    };
    publish(_NormalVictoryKey1Star, v_NormalQuota1S);
    publish(_NormalVictoryKey2Star, v_NormalQuota2S);
    publish(_NormalVictoryKey3Star, v_NormalQuota3S);
    publish(_HardVictoryKey1Star, v_HardQuota1S);
    publish(_HardVictoryKey2Star, v_HardQuota2S);
    publish(_HardVictoryKey3Star, v_HardQuota3S);
    publish(_InsaneVictoryKey1Star, v_InsaneQuota1S);
    publish(_InsaneVictoryKey2Star, v_InsaneQuota2S);
    publish(_InsaneVictoryKey3Star, v_InsaneQuota3S);
}

float VictoryConditions::CountingKills() {
    const RunChoice* flags = levelInit.get();
    if (flags == nullptr)
        return killPercentage;
    auto share = [this](int quota) {
        // Reaching the three-star quota is 100 per cent; a quota of 0 or less is always reached.
        if (quota <= 0 || victoryCount >= quota)
            return 100.0f;
        // The cast comes before the division, or 7 kills of 9 would give 0 instead of 77.8,
        // rounded to 78.
        const float percent = static_cast<float>(victoryCount) / static_cast<float>(quota) * 100.0f;
        return static_cast<float>(eng::roundToInt(percent));
    };
    // Later tests overwrite earlier ones, so Insane wins over Hard and Hard over Normal, matching
    // starQuotas; with no flag set the last result stands.
    if (flags->isNormal)
        killPercentage = share(v_NormalQuota3S);
    if (flags->isHard)
        killPercentage = share(v_HardQuota3S);
    if (flags->isInsane)
        killPercentage = share(v_InsaneQuota3S);
    return killPercentage;
}

std::array<int, 3> starQuotas(const VictoryConditions* quotas, const RunChoice* flown) {
    if (quotas == nullptr || flown == nullptr)
        return {0, 0, 0};
    const VictoryConditions& q = *quotas;
    if (flown->isInsane)
        return {q.v_InsaneQuota1S, q.v_InsaneQuota2S, q.v_InsaneQuota3S};
    if (flown->isHard)
        return {q.v_HardQuota1S, q.v_HardQuota2S, q.v_HardQuota3S};
    return {q.v_NormalQuota1S, q.v_NormalQuota2S, q.v_NormalQuota3S};
}

int starsFor(int kills, const std::array<int, 3>& quotas) {
    int stars = 0;
    // Each quota is tested by itself: 12 kills against 5, 10 and 20 earn 2 stars, and a quota of 0
    // counts even at no kills.
    for (const int q : quotas)
        stars += kills >= q ? 1 : 0;
    return stars;
}
