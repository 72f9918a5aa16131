#pragma once
#include "content/levels/level_table.hpp"

namespace eng {
class Button;
class GameObject;
class World;
} // namespace eng
class levelEnd;

// What every level scene builds for the end of a run: the level end's values from its row of
// the level table, the score object behind the stone counter, and the end screen.
namespace content::level {

// The victory delay and the next level from the row; the record keys from the level's name,
// as the level selection reads them.
void fillLevelEnd(const levels::LevelRow& row, levelEnd& end);

// "ScoreManager" (tag "GameController"): the run's count shown on `counter`, a text object of
// the heads-up display, and the pickup sound.
eng::GameObject& buildScoreManager(eng::World& world, eng::GameObject& counter);

// The end screen under `canvas`, hidden until the run ends, its dim over the whole screen: the
// title, the stones collected, the kill percentage, Retry, Next level (once it is unlocked) and
// the return to the main menu. Wires `end` to it and to `hud`.
struct EndScreen {
    eng::GameObject* panel = nullptr;
    eng::Button* menu = nullptr; // back to the main menu
};
EndScreen buildEndScreen(eng::World& world, eng::GameObject& canvas, eng::GameObject& hud,
                         levelEnd& end);

} // namespace content::level
