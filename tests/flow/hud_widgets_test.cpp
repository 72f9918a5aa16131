// The level's HUD: the ship's hit points as a bar, the star bar and the kills against the next
// star's quota, the ready panel's goal; and every HUD and panel control large enough for a finger.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <string>

#include "flow/hud_widgets.hpp"
#include "flow/level_initialization.hpp"
#include "flow_fixture.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_health.hpp"
#include "run/store_keys.hpp"

namespace {

using Hud = FlowFixture;

TEST_F(Hud, TheHitPointBarFallsWithEachHitAndWarmsAsItEmpties) {
    store().setInt(keys::structure, 20);
    load("Level01");
    frames(1);
    on<eng::Button>("Canvas/ReadyPanel/ReadyButton").click();
    frames(2);
    auto& health = *world.findWithTag("Player")->getComponent<PlayerHealth>();
    ASSERT_EQ(health.MaxHealth, 20);
    auto& bar = on<HealthBar>("Canvas/HUD/HealthBar");
    const auto& fill = on<eng::Image>("Canvas/HUD/HealthBar/Fill");
    EXPECT_FLOAT_EQ(bar.shown(), 1.0f);
    EXPECT_FLOAT_EQ(fill.fillAmount, 1.0f);
    const eng::Color full = fill.color;

    health.TakeDamage(1);
    frames(1);
    const float expected = static_cast<float>(health.MaxHealth - 1) / health.MaxHealth;
    EXPECT_FLOAT_EQ(fill.fillAmount, expected);
    EXPECT_EQ(on<eng::Text>("Canvas/HUD/HealthBar/Figures").text,
              std::to_string(health.MaxHealth - 1) + " / " + std::to_string(health.MaxHealth));

    health.TakeDamage(health.MaxHealth - 2);
    frames(1);
    EXPECT_LT(fill.fillAmount, 0.25f);
    EXPECT_NE(fill.color.g, full.g) << "a nearly empty bar is not the healthy colour";
}

TEST_F(Hud, StarsKillsAndTheGoalFollowTheDifficultysQuotas) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        store().setInt(keys::difficultySelected, difficulty);
        store().setInt(keys::language, 1);
        load("Level01");
        frames(1);
        const auto& v = on<VictoryConditions>("LevelInitialization");
        const std::array<int, 3> q =
            starQuotas(&v, &on<LevelInitialization>("LevelInitialization"));
        EXPECT_EQ(q[0], difficulty == 0   ? v.v_NormalQuota1S
                        : difficulty == 1 ? v.v_HardQuota1S
                                          : v.v_InsaneQuota1S);
        EXPECT_EQ(q[2], difficulty == 0   ? v.v_NormalQuota3S
                        : difficulty == 1 ? v.v_HardQuota3S
                                          : v.v_InsaneQuota3S);
        ASSERT_LT(q[0], q[1]);
        ASSERT_LT(q[1], q[2]);
        EXPECT_EQ(on<eng::Text>("Canvas/ReadyPanel/ReadyGoal").text, ReadyGoal::words(q));

        on<eng::Button>("Canvas/ReadyPanel/ReadyButton").click();
        frames(1);
        const auto& bar = on<StarBar>("Canvas/HUD/StarBar");
        const auto& fill = on<eng::Image>("Canvas/HUD/StarBar/Fill");
        // The three-star mark sits at the bar's end, the others where their quota falls.
        const eng::Text& third = on<eng::Text>("Canvas/HUD/StarBar/Star3");
        EXPECT_FLOAT_EQ(third.rect.x + third.rect.width / 2, fill.rect.x + fill.rect.width);
        const eng::Text& first = on<eng::Text>("Canvas/HUD/StarBar/Star1");
        EXPECT_NEAR(first.rect.x + first.rect.width / 2 - fill.rect.x,
                    fill.rect.width * static_cast<float>(q[0]) / static_cast<float>(q[2]), 0.01f);

        struct Step {
            int kills, lit;
            std::string counter;
        };
        const std::string next1 = std::to_string(q[0]), next2 = std::to_string(q[1]),
                          next3 = std::to_string(q[2]);
        for (const Step& s :
             {Step{7, 0, "Kills 7 / " + next1}, Step{q[0], 1, "Kills " + next1 + " / " + next2},
              Step{q[1] + 1, 2, "Kills " + std::to_string(q[1] + 1) + " / " + next3},
              Step{q[2] + 4, 3, "Kills " + std::to_string(q[2] + 4)}}) {
            SCOPED_TRACE(s.kills);
            on<VictoryConditions>("LevelInitialization").victoryCount = s.kills;
            frames(1);
            EXPECT_EQ(on<eng::Text>("Canvas/HUD/KillsText").text, s.counter);
            EXPECT_EQ(bar.starsLit(), s.lit);
            EXPECT_FLOAT_EQ(fill.fillAmount,
                            std::min(1.0f, static_cast<float>(s.kills) / static_cast<float>(q[2])));
            for (int k = 1; k <= 3; ++k)
                EXPECT_EQ(on<eng::Text>("Canvas/HUD/StarBar/Star" + std::to_string(k)).color,
                          k <= s.lit ? StarBar::kLit : StarBar::kUnlit)
                    << k;
        }
    }
}

TEST(ReadyGoalWords, TheThreeQuotasInStars) {
    EXPECT_EQ(ReadyGoal::words({20, 35, 50}),
              "\u2605 20 \u00B7 \u2605\u2605 35 \u00B7 \u2605\u2605\u2605 50");
}

TEST_F(Hud, EveryLevelControlIsLargeEnoughForAFinger) {
    // 44 CSS pixels on a 320 x 568 phone showing the 1080 x 1920 reference.
    const float minimum = 44.0f * 1080.0f / 320.0f;
    load("Level01");
    frames(1);
    // Every panel up at once, so that each of their controls is measured.
    for (const char* panel : {"HUD", "PausePanel", "ConfirmPanel", "EndPanel"})
        on<levelEnd>("Level End")
            .endUI->transform()
            .parent()
            ->find(panel)
            ->gameObject()
            .setActive(true);
    int measured = 0;
    for (const eng::Button* b : world.findObjectsOfType<eng::Button>()) {
        EXPECT_GE(b->rect.width, minimum) << b->gameObject().name();
        EXPECT_GE(b->rect.height, minimum) << b->gameObject().name();
        ++measured;
    }
    EXPECT_GE(measured, 10);
}

} // namespace
