#pragma once
#include <string>

#include "platform/core/component.hpp"

class Health;
namespace eng {
class Image;
class Text;
} // namespace eng

// A boss's hit points as a bar across the top of the screen, shown while the boss lives and the
// HUD is up. It also keeps the level's count of bosses defeated, which outlives the bosses.
class BossHealthBar : public eng::Component {
public:
    static constexpr const char* kObjectName = "BossHealthBar";

    int bossesDefeated = 0;
    eng::Ref<eng::GameObject> hud;   // the bar shows only while this is active
    eng::Ref<eng::GameObject> panel; // the bar's widgets
    eng::Ref<eng::Image> fill;
    eng::Ref<eng::Text> label;

    // The level's bar, under the object "Canvas": found, or built there on first call. None in a
    // scene without a canvas.
    static BossHealthBar* of(eng::World& world);

    // Shows `boss` from now on, under its name in English and French.
    void follow(Health& boss, const std::string& english, const std::string& french);
    void bossDefeated();
    const Health* followed() const { return boss_.get(); }

    void update() override;

private:
    eng::Ref<Health> boss_;
};
