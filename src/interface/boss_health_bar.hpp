#pragma once
#include <string>

#include "platform/core/component.hpp"

namespace eng {
class Image;
class Text;
} // namespace eng

// A boss's hit points as a bar across the top of the screen, shown while the boss lives and the
// HUD is up. The boss's BossLife pushes its hit points here; the bar also keeps the level's count
// of bosses defeated, which outlives the bosses.
class BossHealthBar : public eng::Component {
public:
    static constexpr const char* kObjectName = "BossHealthBar";

    int bossesDefeated = 0;
    eng::Ref<eng::GameObject> hud;   // the bar shows only while this is active
    eng::Ref<eng::GameObject> panel; // the bar's widgets
    eng::Ref<eng::Image> fill;
    eng::Ref<eng::Text> label;

    // Builds the level's bar, hidden, under `canvas`; it shows only while `hud` is active.
    static BossHealthBar& build(eng::World& world, eng::GameObject& canvas, eng::GameObject& hud);

    // Shows the boss whose body is `boss` from now on, under its name in English and French.
    void follow(eng::GameObject& boss, const std::string& english, const std::string& french);
    // The followed boss's hit points, as they stand now.
    void showHitPoints(int current, int max);
    void bossDefeated();
    const eng::GameObject* followed() const { return boss_.get(); }

    void update() override;

private:
    eng::Ref<eng::GameObject> boss_;
};
