/*
 * Builds a boss's health bar from layered images and a label, and keeps it in step with the boss.
 * build() makes a holder and, under it, a hidden panel with the widgets; follow() and
 * showHitPoints() push the name and the fill in from outside, while update() decides each frame
 * whether the panel shows. Only the panel is switched off, never the holder, so the component
 * stays active to show it again.
 */
#include "interface/boss_health_bar.hpp"

#include "interface/translate_text.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

namespace {

// Across the top, under the timer and the stone count, the boss's name written over it.
constexpr eng::ScreenRect kFrame{120, 1728, 840, 50};
constexpr float kBorder = 6;
constexpr eng::ScreenRect kName = kFrame;

eng::Image& image(eng::World& world, const char* name, eng::GameObject& parent,
                  eng::ScreenRect rect, eng::Color color) {
    auto& i = world.createObject(name, &parent.transform()).addComponent<eng::Image>();
    i.rect = rect;
    i.color = color;
    return i;
}

} // namespace

BossHealthBar& BossHealthBar::build(eng::World& world, eng::GameObject& canvas,
                                    eng::GameObject& hud) {
    eng::GameObject& holder = world.createObject(kObjectName, &canvas.transform());
    auto& bar = holder.addComponent<BossHealthBar>();
    bar.hud = hud;
    eng::GameObject& widgets = world.createObject("Panel", &holder.transform());
    widgets.setActive(false);
    bar.panel = widgets;
    image(world, "Frame", widgets, kFrame, {0.95f, 0.35f, 0.25f, 0.9f});
    // Inset by the border on all sides: x 126, y 1734, 828 wide, 38 high. Back and Fill share it,
    // so the dark back shows where the fill has shrunk.
    const eng::ScreenRect inner{kFrame.x + kBorder, kFrame.y + kBorder, kFrame.width - 2 * kBorder,
                                kFrame.height - 2 * kBorder};
    image(world, "Back", widgets, inner, {0.08f, 0.02f, 0.05f, 0.95f});
    bar.fill = &image(world, "Fill", widgets, inner, {1.0f, 0.22f, 0.12f, 1.0f});
    auto& name = world.createObject("Name", &widgets.transform()).addComponent<eng::Text>();
    name.rect = kName;
    name.fontSize = 34;
    name.color = {1.0f, 0.95f, 0.85f, 1};
    name.gameObject().addComponent<TranslateText>();
    bar.label = name;
    return bar;
}

void BossHealthBar::follow(eng::GameObject& boss, const std::string& english,
                           const std::string& french) {
    // The fill keeps its last value here, so a new boss's hit points have to be pushed through
    // showHitPoints as well.
    boss_ = boss;
    if (eng::Text* text = label.get())
        if (auto* pair = text->getComponent<TranslateText>())
            pair->set(english, french);
}

void BossHealthBar::showHitPoints(int current, int max) {
    // The casts keep the fraction: 30 of 120 gives 0.25. A max of zero or less empties the bar
    // instead of dividing by it.
    if (eng::Image* bar = fill.get())
        bar->fillAmount = max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
}

void BossHealthBar::bossDefeated() {
    ++bossesDefeated;
}

void BossHealthBar::update() {
    eng::GameObject* widgets = panel.get();
    if (widgets == nullptr)
        return;
    const eng::GameObject* boss = boss_.get();
    const eng::GameObject* screen = hud.get();
    // A boss already marked for destruction counts as gone, and a missing HUD counts as up.
    const bool show = boss != nullptr && !boss->destroyPending() &&
                      (screen == nullptr || screen->activeInHierarchy());
    if (widgets->activeSelf() != show)
        widgets->setActive(show);
}
