#pragma once
#include <cstdint>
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
// Its goal is the campaign table's first level not yet won on Normal: in the menu's Play section
// it picks that level's chapter from the list, steps the arrows to it and chooses Normal,
// launches it through the "Loader", taps GO, lets the level bot (AutoplayPilot) fly, and at the
// end screen goes back to the menu. The campaign ends when every level of the table is won on
// Normal; a level lost on Normal twice in a row, or one the selection never shows, stops it.
class CampaignPilot : public eng::Component {
public:
    // Runs in a row lost on the goal before the bot says it cannot win it.
    static constexpr int kLostRuns = 2;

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
    // Why the campaign stopped: "" while it goes on, "campaign" (every level won on Normal),
    // "cannot win" (the level named by cannotWin() was lost kLostRuns times in a row), or
    // "stuck" (a widget it needed was never reachable, a scene never came, or the selection
    // never showed the level; a warning says which).
    const std::string& stoppedBy() const { return stoppedBy_; }
    const std::string& cannotWin() const { return cannotWin_; }

    // The runs (a level still being flown last), how the campaign stopped ("frames" when the
    // budget ran out first), the levels won on Normal and the songs open (from the store),
    // the frames the whole run took, how many taps it made, the stones it spent in the hangar
    // and the process's peak memory so far ("peakRssMb").
    nlohmann::json summary() const;

    void start() override;

private:
    struct Goal {
        std::string level; // empty once every level is won
        int chapter = 0;
        int position = 0;
        bool found() const { return !level.empty(); }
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
    // Leaves the selection on the goal's position on Normal, or finds none.
    eng::Routine choose();
    // The table's first level not won on Normal yet.
    Goal nextGoal() const;
    bool wonOnNormal(const std::string& level) const;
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
    std::string cannotWin_;
    int lostInARow_ = 0; // runs of the goal lost one after the other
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
