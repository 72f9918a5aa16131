#pragma once

namespace eng {
class Button;
class GameObject;
class World;
} // namespace eng
class PausePanel;
class PlayerHealth;
class RunChoice;
class StarBar;
class VictoryConditions;

// The level's heads-up display and pause, on the 1080 x 1920 reference: controls at the top,
// out of the steering area, each at least 120 reference pixels on both sides.
namespace content::level {

// The HUD's band runs from this reference height to the top of the screen; the flight camera
// draws the play below it.
inline constexpr float kHudBandBottom = 1550;

// Under `canvas`, first so the rest is drawn over it: the band's backing, from its lower edge
// to the top of any screen, with a rim along that edge.
void buildHudBand(eng::World& world, eng::GameObject& canvas);

// Under `hud`: the pause and menu buttons, the ship's hit-point bar (of `ship`) and the kills
// against the next star's quota and the star bar (of `quotas` on the difficulty `flown`), and the
// rule a win follows. Returns the star bar.
StarBar& buildHudStatus(eng::World& world, eng::GameObject& hud, PausePanel& pause,
                        PlayerHealth* ship, VictoryConditions* quotas, RunChoice* flown);

// Under `canvas`, hidden: the pause panel (Resume, Retry, Main menu) and the question before
// leaving; wires them and `hud` to `pause`.
struct PausePanels {
    eng::GameObject* pause = nullptr;
    eng::GameObject* confirm = nullptr;
};
PausePanels buildPausePanels(eng::World& world, eng::GameObject& canvas, eng::GameObject& hud,
                             PausePanel& pause);

} // namespace content::level
