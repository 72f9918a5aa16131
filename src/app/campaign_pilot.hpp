#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/routine.hpp"

namespace content {
class MenuHandles;
} // namespace content
namespace eng {
class Button;
class Widget;
} // namespace eng
class levelEnd;
class LevelSelectionManager;
class VictoryConditions;

// The campaign bot: plays the game from its start-up scene as a player would, by tapping the
// interface's widgets where they are drawn, its finger going into the world's pointer tracker.
// In the menu's Play section it looks over the chapters reached from the newest, each from its
// furthest level back to its first, and takes the first (level, difficulty) it may launch that
// shows fewer than three stars: the next level first (on Normal, the only difficulty it has
// earned), else a replay for stars, a difficulty at a time from Normal up. It launches it
// through the "Loader", taps GO, lets the level bot (AutoplayPilot) fly, and at the end screen
// goes back to the menu. A (level, difficulty) that two runs in a row did not raise above its
// stars is given up. The campaign ends when nothing is left: no playable next level and no
// replay that may still earn a star.
class CampaignPilot : public eng::Component {
public:
    // Two runs in a row that earn no new star give a (level, difficulty) up.
    static constexpr int kFruitlessRuns = 2;

    struct Run {
        std::string level;
        int difficulty = 0;  // 0 Normal, 1 Hard, 2 Insane
        std::string outcome; // "victory", "failure", or "running" when the budget ran out
        int kills = 0;
        int stars = 0;            // the quotas this run's kills met, when it was won
        std::uint64_t frames = 0; // from GO to the end screen
        int stones = 0;           // collected, added to the balance when the level closes
    };
    const std::vector<Run>& runs() const { return runs_; }
    // Why the campaign stopped: "" while it goes on, "campaign end", or "stuck" (a widget it
    // needed was never reachable, or a scene never came; a warning says which).
    const std::string& stoppedBy() const { return stoppedBy_; }

    // The runs (a level still being flown last), how the campaign stopped ("frames" when the
    // budget ran out first), how many taps it made, the stones it spent in the hangar and the
    // process's peak memory so far ("peakRssMb").
    nlohmann::json summary() const;

    void start() override;

private:
    struct Goal {
        std::string level;
        int difficulty = -1;
        int starsBefore = 0;
        bool found() const { return difficulty >= 0; }
    };

    // GCC 12 destroys a temporary in a co_await's arguments twice, so these routines take
    // only numbers, pointers and literals; what they work on is in the members below.
    eng::Routine campaign();
    eng::Routine visitMenu();
    // In the hangar, buys the cheapest upgrades of the ship it flies while the balance covers
    // them, closing each purchase's notice.
    eng::Routine spendStones();
    // While the daily reward is open: the Rewards section, its button, the whole video, then
    // the thanks' OK.
    eng::Routine claimDailyReward();
    eng::Routine openPlaySection();
    // Leaves the selection on the goal's position and difficulty, or finds none.
    eng::Routine choose();
    eng::Routine pickChapter(int chapter);
    eng::Routine fly();

    // Taps the widget once a tap can reach it, within a few seconds of frames; otherwise the
    // campaign stops as stuck.
    eng::Routine tap(eng::Widget* widget, const char* what);
    // Taps a reference point (an open drop-down's option).
    eng::Routine tapAt(eng::Vec2 reference);
    eng::Routine frames(int n);
    // Waits until `ready` holds, at most `limit` frames; the campaign stops as stuck if not.
    using Condition = bool (CampaignPilot::*)() const;
    eng::Routine waitFor(Condition ready, int limit, const char* what);
    bool menuReady() const;
    bool playShown() const;
    bool goalSceneActive() const;
    bool chapterReached() const;
    bool hangarShown() const;
    bool rewardsShown() const;
    bool rewardMessageShown() const;
    // The upgrade button the balance pays for next, null when none.
    eng::Widget* nextUpgrade() const;
    // The main menu's handles, null outside it.
    const content::MenuHandles* menu() const;
    // The OK of the message panel, null while the panel is closed.
    eng::Button* noticeOk() const;

    void stop(std::string why);
    bool stopped() const { return !stoppedBy_.empty(); }
    LevelSelectionManager* selection() const;
    int shownStars() const;

    std::vector<Run> runs_;
    std::string stoppedBy_;
    std::map<std::string, int> fruitless_; // by level and difficulty
    int taps_ = 0;
    int rewardsClaimed_ = 0;
    int spent_ = 0;              // in the hangar
    bool stonesPending_ = false; // the last run's stones are known once its level has closed
    Goal goal_;
    int wantedChapter_ = 0;
    // The level being flown, for a summary taken before its end.
    bool flying_ = false;
    int difficultyFlown_ = 0;
    std::uint64_t goFrame_ = 0;
    eng::Ref<levelEnd> end_;
    eng::Ref<VictoryConditions> kills_;
    eng::Vec2 last_; // where the finger last was, in screen pixels
};
