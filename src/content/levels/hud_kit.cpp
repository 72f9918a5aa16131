/*
 * Builds the controls and readouts shown in flight, and the two panels that cover them when the
 * run is held. The caller owns the PausePanel component; the functions here bind the buttons to
 * its methods and give it the HUD and both panels. The way out has two steps: the menu buttons of
 * the HUD and of the pause panel both call AskMainMenu, and only the button on the confirm panel
 * is given to kit::returnsToMenu.
 */
#include "content/levels/hud_kit.hpp"

#include "content/menu/menu_kit.hpp"
#include "content/scene_kit.hpp"
#include "flow/hud_widgets.hpp"
#include "flow/pause_game.hpp"
#include "flow/run_controls.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_health.hpp"
#include "run/run_choice.hpp"

namespace content::level {
namespace {

using content::menu::bindClick;

// Reference pixels, origin bottom left: a row of controls under the stone count and the timer.
constexpr eng::ScreenRect kPauseButton{40, 1570, 220, 130};
constexpr eng::ScreenRect kMenuButton{820, 1570, 220, 130};
// Fits between the two buttons: they end at x 260 and start at 820, and the bar runs from 290 to
// 790, so 30 stays free on each side. The kills line below shares its x and width and tops out at
// 1636, 14 under the frame.
constexpr eng::ScreenRect kBarFrame{290, 1650, 500, 44};
constexpr eng::ScreenRect kKills{290, 1570, 500, 66};
constexpr float kBorder = 5;

eng::Image& image(eng::World& world, const char* name, eng::GameObject& parent,
                  eng::ScreenRect rect, eng::Color color) {
    auto& i = kit::object(world, name, &parent).addComponent<eng::Image>();
    i.rect = rect;
    i.color = color;
    return i;
}

} // namespace

// Call it before adding the panel's own content, since what is created later is drawn on top. With
// the reach of 4000 the dim runs from -4000 to 5080 across and from -4000 to 5920 upwards.
void addScreenDim(eng::World& world, eng::GameObject& panel, float alpha) {
    // Far past the reference screen: the interface is centred on any screen, so the bars of a
    // tall or a wide one are covered too.
    constexpr float kReach = 4000;
    eng::Image& dim = image(world, "Dim", panel,
                            {-kReach, -kReach, eng::kUiReferenceWidth + 2 * kReach,
                             eng::kUiReferenceHeight + 2 * kReach},
                            {0.02f, 0.03f, 0.08f, alpha});
    // The dim takes the touch itself, so a tap beside a panel's buttons does not fall through to
    // the controls underneath.
    dim.raycastTarget = true;
}

// Ship, quotas and run choice are only linked to the widgets here, not read, so the texts start
// empty and the widgets do the reading later.
void buildHudStatus(eng::World& world, eng::GameObject& hud, PausePanel& pause, PlayerHealth* ship,
                    VictoryConditions* quotas, RunChoice* flown) {
    // In flight Escape or Start holds the run: the keys' focus stays off the HUD.
    eng::Button& pauseButton =
        kit::translatedButton(world, "PauseButton", &hud, kPauseButton, phrase(world, "hud.pause"));
    pauseButton.focusable = false;
    bindClick(pauseButton, pause, &PausePanel::Pause);
    eng::Button& menuButton =
        kit::translatedButton(world, "ReturnToMenu", &hud, kMenuButton, phrase(world, "hud.menu"));
    menuButton.focusable = false;
    bindClick(menuButton, pause, &PausePanel::AskMainMenu);

    eng::GameObject& bar = kit::object(world, "HealthBar", &hud);
    image(world, "Frame", bar, kBarFrame, {0.55f, 0.7f, 0.95f, 0.8f});
    // The frame shows as a rim of 5 on every side: 500 x 44 at (290, 1650) becomes 490 x 34 at
    // (295, 1655).
    const eng::ScreenRect inner{kBarFrame.x + kBorder, kBarFrame.y + kBorder,
                                kBarFrame.width - 2 * kBorder, kBarFrame.height - 2 * kBorder};
    image(world, "Back", bar, inner, {0.04f, 0.05f, 0.12f, 0.95f});
    auto& health = bar.addComponent<HealthBar>();
    health.health = ship;
    // Made after Frame and Back so that it covers them, and in the same rectangle as Back, so a
    // full bar hides Back entirely. The figures follow, to stay readable above the fill.
    health.fill = image(world, "Fill", bar, inner, {0.3f, 0.9f, 0.45f, 1.0f});
    eng::Text& figures = kit::text(world, "Figures", &bar, kBarFrame, "", 30);
    figures.color = {1, 1, 1, 1};
    health.figures = figures;

    eng::Text& kills = kit::translated(world, "KillsText", &hud, kKills, {}, 42);
    auto& quota = kills.gameObject().addComponent<KillQuotaText>();
    quota.text = kills;
    quota.quotas = quotas;
    quota.difficulty = flown;
}

// Call it once for each PausePanel, as every call adds another PauseGame to that component's
// object.
PausePanels buildPausePanels(eng::World& world, eng::GameObject& canvas, eng::GameObject& hud,
                             PausePanel& pause) {
    pause.gameObject().addComponent<PauseGame>();
    pause.HUDObject = hud;

    eng::GameObject& panel = kit::object(world, "PausePanel", &canvas);
    addScreenDim(world, panel, 0.7f);
    kit::translated(world, "PauseTitle", &panel, {90, 1250, 900, 160}, phrase(world, "pause.title"),
                    96);
    bindClick(kit::translatedButton(world, "ResumeButton", &panel, {240, 1000, 600, 150},
                                    phrase(world, "pause.resume")),
              pause, &PausePanel::Resume);
    bindClick(kit::translatedButton(world, "PauseRetryButton", &panel, {240, 800, 600, 150},
                                    phrase(world, "level.retry")),
              pause, &PausePanel::Retry);
    bindClick(kit::translatedButton(world, "PauseMenuButton", &panel, {240, 600, 600, 150},
                                    phrase(world, "level.mainMenu")),
              pause, &PausePanel::AskMainMenu);
    pause.pausePanel = panel;
    // The PausePanel component lives on another object than this panel, so hiding the panel does
    // not switch off the code that has to show it again.
    panel.setActive(false);

    // Created after the pause panel under the same canvas, so the question is drawn over it when
    // both are visible.
    eng::GameObject& confirm = kit::object(world, "ConfirmPanel", &canvas);
    addScreenDim(world, confirm, 0.8f);
    kit::translated(world, "ConfirmTitle", &confirm, {90, 1150, 900, 140},
                    phrase(world, "leave.title"), 80);
    kit::translated(world, "ConfirmHint", &confirm, {90, 1030, 900, 90},
                    phrase(world, "leave.hint"), 40);
    kit::returnsToMenu(kit::translatedButton(world, "ConfirmMenuButton", &confirm,
                                             {90, 760, 430, 150}, phrase(world, "level.mainMenu")));
    bindClick(kit::translatedButton(world, "StayButton", &confirm, {560, 760, 430, 150},
                                    phrase(world, "leave.stay")),
              pause, &PausePanel::Stay);
    pause.confirmPanel = confirm;
    confirm.setActive(false);
    return {&panel, &confirm};
}

} // namespace content::level
