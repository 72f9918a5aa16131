#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace eng {
class AudioSource;
class Button;
class World;
} // namespace eng
class levelEnd;

// The level's pause: the HUD's pause button, the pause panel (Resume, Retry, Main menu) and a
// question before leaving for the menu. A running level also holds itself when the player
// leaves the game (the page hidden, the window's focus lost or minimised) and waits on the
// panel for the player's return. Escape or a pad's Start holds the run; held, Escape, Start or
// B resume it, and on the question they stay.
class PausePanel : public eng::Component {
public:
    eng::Ref<eng::GameObject> pausePanel;   // Resume, Retry, Main menu
    eng::Ref<eng::GameObject> confirmPanel; // "Leave the level?": Main menu or Stay
    eng::Ref<eng::GameObject> HUDObject;

    // Holds a running level: time stands still through PauseGame, the sounds wait, the panel
    // shows. Nothing happens on the ready panel, after the end screen or when already held.
    void Pause();
    // Back to the run where it stood.
    void Resume();
    // The HUD's Menu button: holds the run and asks before leaving.
    void AskMainMenu();
    // From the question back to the pause panel.
    void Stay();
    // The level again from its start, through the Loader.
    void Retry();

    bool isPaused() const { return paused_; }
    // A run that has started and not ended, and is not held already.
    bool canPause() const;

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

private:
    void hold();
    void show(bool pause, bool confirm);

    eng::Ref<levelEnd> end_;
    std::vector<eng::Ref<eng::AudioSource>> heldSounds_;
    bool paused_ = false;
    int listener_ = 0;
};

// The end screen's choices beside the return to the menu: Retry, and Next level once the next
// level is unlocked (a won Normal run writes its key as the screen is built).
class EndScreenChoices : public eng::Component {
public:
    eng::Ref<eng::Button> nextButton;
    std::string nextLevel;              // the scene Next launches; empty for none
    eng::Ref<eng::Button> replayButton; // "Save replay", which says how it went
    eng::Ref<levelEnd> end;

    // Whether Next is offered now: the level exists and its unlock key is set.
    bool nextAvailable() const;
    void Retry();
    void Next();
    void SaveReplay();

    void onEnable() override { checked_ = false; }
    void update() override;

private:
    bool checked_ = false;
};

namespace run {
// Normal time again and `level` loaded through the Loader; false (with a warning) when the
// game has no such level or no Loader, or while another launch is pending.
bool launchThroughLoader(eng::World& world, const std::string& level);
} // namespace run
