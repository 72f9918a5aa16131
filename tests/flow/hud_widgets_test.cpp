// The level's HUD: the ship's hit points as a bar, the kills against the one-star quota, the
// ready panel's goal; and every HUD and panel control large enough for a finger.
#include <gmock/gmock.h>

#include "flow/hud_widgets.hpp"
#include "flow/level_initialization.hpp"
#include "flow_fixture.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_health.hpp"
#include "run/store_keys.hpp"

namespace {

using Hud = FlowFixture;

// With 20 hit points, the first hit leaves 19 / 20, a fill of 0.95. The second takes 20 - 2 = 18
// and leaves 1 / 20, a fill of 0.05, which is under the 0.25 limit while the ship is still alive.
TEST_F(Hud, TheHitPointBarFallsWithEachHitAndWarmsAsItEmpties) {
    // Stored before the load, because the level takes the ship's structure from the store as it
    // loads.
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
    // Copied by value: `fill` refers to the live image, so its colour changes as the bar empties.
    const eng::Color full = fill.color;

    health.TakeDamage(1);
    frames(1);
    // The cast comes before the division; in integers 19 / 20 would be 0.
    const float expected = static_cast<float>(health.MaxHealth - 1) / health.MaxHealth;
    EXPECT_FLOAT_EQ(fill.fillAmount, expected);
    EXPECT_EQ(on<eng::Text>("Canvas/HUD/HealthBar/Figures").text,
              std::to_string(health.MaxHealth - 1) + " / " + std::to_string(health.MaxHealth));

    health.TakeDamage(health.MaxHealth - 2);
    frames(1);
    EXPECT_LT(fill.fillAmount, 0.25f);
    EXPECT_NE(fill.color.g, full.g) << "a nearly empty bar is not the healthy colour";
}

// Loads the level again for each difficulty and checks that the quota function, the ready panel's
// goal and the HUD's kill count agree on one number.
TEST_F(Hud, KillsAndTheGoalFollowTheDifficultysOneStarQuota) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        store().setInt(keys::difficultySelected, difficulty);
        // Language 1 is English, which the expected texts use; an empty store would give French.
        store().setInt(keys::language, 1);
        load("Level01");
        frames(1);
        const auto& v = on<VictoryConditions>("LevelInitialization");
        const int quota = difficulty == 0   ? v.v_NormalQuota1S
                          : difficulty == 1 ? v.v_HardQuota1S
                                            : v.v_InsaneQuota1S;
        EXPECT_EQ(oneStarQuota(&v, &on<LevelInitialization>("LevelInitialization")), quota);
        EXPECT_EQ(on<eng::Text>("Canvas/ReadyPanel/ReadyGoal").text,
                  "Destroy " + std::to_string(quota) + " enemies");

        on<eng::Button>("Canvas/ReadyPanel/ReadyButton").click();
        frames(1);
        // The count is set directly instead of destroying seven enemies; the next frame brings it
        // into the text.
        on<VictoryConditions>("LevelInitialization").victoryCount = 7;
        frames(1);
        EXPECT_EQ(on<eng::Text>("Canvas/HUD/KillsText").text, "Kills 7 / " + std::to_string(quota));
    }
}

// The words need only a world and a count, so no level is loaded. The count 1 selects the singular
// in both languages.
TEST_F(Hud, TheGoalSaysOneEnemyOrManyInBothLanguages) {
    EXPECT_EQ(ReadyGoal::words(world, 20).english(), "Destroy 20 enemies");
    EXPECT_EQ(ReadyGoal::words(world, 20).french(), "Détruisez 20 ennemis");
    EXPECT_EQ(ReadyGoal::words(world, 1).english(), "Destroy 1 enemy");
    EXPECT_EQ(ReadyGoal::words(world, 1).french(), "Détruisez 1 ennemi");
}

// The minimum comes to about 115.3 reference pixels. Lookups by path pass over inactive objects,
// so the panels are reached through the parent of the end panel and switched on before the buttons
// are collected.
TEST_F(Hud, EveryLevelControlIsLargeEnoughForAFinger) {
    // 44 CSS pixels on a 412-pixel-wide phone showing the 1080-pixel-wide reference.
    const float minimum = 44.0f * 1080.0f / 412.0f;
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
    // Without this floor, a search that found no buttons would pass, since the loop would check
    // nothing.
    EXPECT_GE(measured, 10);
}

} // namespace
