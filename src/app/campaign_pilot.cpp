/*
 * Plays the whole campaign through the game's own screens by tapping widgets with a made-up
 * finger, as one long coroutine that advances frame by frame. Each round waits for the main menu,
 * spends stones in the hangar, claims the daily reward, picks the first level without a Normal win
 * and launches it. A level bot then flies that level, and the round closes by tapping back to the
 * menu. Waits for widgets and scenes have frame limits and end in stop() when they run out, so the
 * routines test stopped() before they go on. The summary can be taken at any moment, even in the
 * middle of a flight.
 */
#include "app/campaign_pilot.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "app/autoplay_pilot.hpp"
#include "app/run_summary.hpp"
#include "app/tap_targets.hpp"
#include "content/levels/level_table.hpp"
#include "content/menu/ad_video.hpp"
#include "content/menu/jukebox_section.hpp"
#include "content/scene_handles.hpp"
#include "flow/level_initialization.hpp"
#include "menus/level_selection_manager.hpp"
#include "menus/player_level_manager.hpp"
#include "menus/time_manager.hpp"
#include "outcome/level_end.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/core/log.hpp"
#include "platform/core/memory_use.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"

namespace {

// The bot's finger, apart from the level bot's (-2) and SDL's mouse-made touches (-1).
constexpr std::int64_t kFingerDevice = -3;
constexpr std::int64_t kFinger = 0;
// Frames, not seconds: a failed level stops game time, and the bot must still get out.
constexpr int kReachFrames = 300;  // for a widget to become tappable (a fade, a switch)
constexpr int kLoadFrames = 3600;  // for a scene to load
constexpr int kReadEndFrames = 60; // looking at the end screen before leaving it
// Bounds the buying loop even when a tap leaves the balance as it was, in which case the same
// upgrade would be chosen again and again.
constexpr int kUpgradesPerVisit = 20;
constexpr const char* kMenuScene = "MainMenu";
// The order is the difficulty number used throughout: 0, 1, 2, as difficultyFlown() returns it and
// as the quota rows in starsEarned() are laid out.
constexpr std::array<const char*, 3> kDifficultyNames = {"Normal", "Hard", "Insane"};

using content::shown;
using content::shownButton;

// Gives null for an object that is gone or has no button. Callers may hand that straight to tap(),
// which treats it as a widget that never appears.
eng::Widget* buttonOf(const eng::Ref<eng::GameObject>& object) {
    eng::GameObject* o = object.get();
    return o != nullptr ? o->getComponent<eng::Button>() : nullptr;
}

// Read from the level's scene, not from what was tapped in the menu. Insane is tested first, so it
// wins if both flags are set; a scene without the object counts as Normal.
int difficultyFlown(const eng::World& world) {
    const LevelInitialization* init = world.findObjectOfType<LevelInitialization>();
    if (init == nullptr)
        return 0;
    return init->isInsane ? 2 : init->isHard ? 1 : 0;
}

// The stars a run's kills earn at a difficulty.
int starsEarned(const VictoryConditions& v, int difficulty) {
    const std::array<std::array<int, 3>, 3> quotas = {{
        {v.v_NormalQuota1S, v.v_NormalQuota2S, v.v_NormalQuota3S},
        {v.v_HardQuota1S, v.v_HardQuota2S, v.v_HardQuota3S},
        {v.v_InsaneQuota1S, v.v_InsaneQuota2S, v.v_InsaneQuota3S},
    }};
    int stars = 0;
    // Each quota met adds one star, whatever their order. With quotas 10, 20 and 30, a run of 25
    // kills meets two and earns 2 stars.
    for (int quota : quotas[static_cast<std::size_t>(difficulty)])
        stars += v.victoryCount >= quota ? 1 : 0;
    return stars;
}

} // namespace

void CampaignPilot::start() {
    startRoutine(campaign());
}

nlohmann::json CampaignPilot::summary() const {
    nlohmann::json levels = nlohmann::json::array();
    auto add = [&](const Run& r) {
        levels.push_back({{"level", r.level},
                          {"difficulty", kDifficultyNames[static_cast<std::size_t>(r.difficulty)]},
                          {"outcome", r.outcome},
                          {"kills", r.kills},
                          {"stars", r.stars},
                          {"frames", r.frames},
                          {"stones", r.stones}});
    };
    for (const Run& r : runs_)
        add(r);
    // A run still in the air has no entry in runs_ yet, so one is built from the live objects. Its
    // outcome stays "running" and its kills 0 if those objects are gone, and its stars stay 0
    // because fly() works them out only after the end.
    if (flying_) {
        Run live{goal_.level, difficultyFlown_, "running", 0, 0, 0};
        if (const levelEnd* end = end_.get())
            live.outcome = app::outcomeName(*end);
        if (const VictoryConditions* v = kills_.get())
            live.kills = v->victoryCount;
        live.frames = world().time().frameCount - goFrame_;
        live.stones = runState(world()).aScore;
        add(live);
    }
    nlohmann::json won = nlohmann::json::array();
    // From the table, not the menu: a summary may be taken in a level.
    for (const std::string& level : content::levels::gameLevels().campaign.levels())
        if (wonOnNormal(level))
            won.push_back(level);
    nlohmann::json songs = nlohmann::json::array();
    const eng::PreferenceStore& store = world().store();
    for (const content::menu::Song& song : content::menu::gameSongs())
        if (song.unlockedBy.empty() ||
            keys::readInt(store, keys::levelUnlocked(song.unlockedBy)) == 1)
            songs.push_back(song.file);
    // "frames" stands for a run that nothing here stopped: the bot was still at work when the
    // summary was taken.
    nlohmann::json out = {{"levels", levels},
                          {"stoppedBy", stopped() ? stoppedBy_ : std::string("frames")},
                          {"won", won},
                          {"songsOpen", songs},
                          {"frames", world().time().frameCount},
                          {"taps", taps_},
                          {"dailyRewards", rewardsClaimed_},
                          {"spent", spent_}, // stones, in the hangar
                          {"peakRssMb", eng::peakRssMegabytes()}};
    if (!cannotWin_.empty())
        out["cannotWin"] = cannotWin_;
    return out;
}

// The first reason is the one kept, so a later failure on the way out cannot replace it. The
// finger is lifted where it last touched, in case the stop comes between the press and the release
// in tapAt(). The routines are not cut off here; they leave at their next stopped() test.
void CampaignPilot::stop(std::string why) {
    if (stopped())
        return;
    stoppedBy_ = std::move(why);
    world().pointers().fingerUp(kFingerDevice, kFinger, last_);
    world().requestQuit();
}

LevelSelectionManager* CampaignPilot::selection() const {
    eng::GameObject* o = world().find("_LevelSelectionManager");
    return o != nullptr ? o->getComponent<LevelSelectionManager>() : nullptr;
}

int CampaignPilot::shownStars() const {
    int n = 0;
    if (const LevelSelectionManager* m = selection())
        for (const eng::Ref<eng::GameObject>& star : m->stars)
            n += shown(star) ? 1 : 0;
    return n;
}

// The scene's name alone is not enough: the steps that follow read the selection manager, so it
// must be there too.
bool CampaignPilot::menuReady() const {
    return eng::scenes(world()).activeScene() == kMenuScene && selection() != nullptr;
}

bool CampaignPilot::playShown() const {
    const LevelSelectionManager* m = selection();
    return m != nullptr && shown(m->menuPanel);
}

bool CampaignPilot::goalSceneActive() const {
    return eng::scenes(world()).activeScene() == goal_.level;
}

// A wait condition takes no arguments, so the chapter to compare with is passed through
// wantedChapter_, which must be set before the wait begins.
bool CampaignPilot::chapterReached() const {
    const LevelSelectionManager* m = selection();
    return m != nullptr && m->chapterSelected == wantedChapter_;
}

eng::Routine CampaignPilot::campaign() {
    while (!stopped())
        co_await visitMenu();
}

eng::Routine CampaignPilot::visitMenu() {
    co_await waitFor(&CampaignPilot::menuReady, kLoadFrames, "the main menu");
    if (stopped())
        co_return;
    // What the last level paid into the balance when it closed.
    if (stonesPending_ && !runs_.empty())
        runs_.back().stones = runState(world()).aScore;
    // fly() records a run without its stones and sets this flag; the amount is filled in once, at
    // the next menu visit.
    stonesPending_ = false;
    co_await spendStones();
    co_await claimDailyReward();
    // This comes last because the two steps before it may leave the hangar or the rewards open,
    // while choosing and launching a level need the Play section.
    co_await openPlaySection();
    if (!stopped())
        co_await choose();
    if (stopped())
        co_return;
    // choose() leaves the goal empty when no level is left to win, which is the campaign's good
    // ending.
    if (!goal_.found()) {
        stop("campaign");
        co_return;
    }
    const LevelSelectionManager* m = selection();
    co_await tap(m != nullptr ? m->launchButton.get() : nullptr, "the launch button");
    co_await waitFor(&CampaignPilot::goalSceneActive, kLoadFrames, "the level, through the Loader");
    if (!stopped())
        co_await fly();
}

// Looked up afresh at each call, since the scene changes between visits. It may be null, and
// callers test for that.
const content::MenuHandles* CampaignPilot::menu() const {
    return world().findObjectOfType<content::MenuHandles>();
}

bool CampaignPilot::hangarShown() const {
    const content::MenuHandles* h = menu();
    return h != nullptr && shown(h->hangarPanel);
}

// Picks the cheapest upgrade that the stored balance can pay for and that is still below the top
// level. The comparison is strict, so on a tie the earlier entry stays. With a balance of 500 and
// prices 300, 200, 200 and 600, fire rate is chosen: hull only equals its price, and the thruster
// costs too much. Null ends the spending, also when the chosen button is not shown.
eng::Widget* CampaignPilot::nextUpgrade() const {
    eng::GameObject* manager = world().find("_GameManager");
    const PlayerLevelManager* h =
        manager != nullptr ? manager->getComponent<PlayerLevelManager>() : nullptr;
    if (h == nullptr)
        return nullptr;
    const content::MenuHandles* buttons = menu();
    if (buttons == nullptr)
        return nullptr;
    // Damage first, then fire rate, hull and thruster, when the prices are the same.
    struct Choice {
        // Refers into the menu's handles without copying, which holds because the choices do not
        // outlive this call and no frame passes within it.
        const eng::Ref<eng::Button>& button;
        int level, price;
    };
    const std::array<Choice, 4> choices = {{
        {buttons->upgradeAttackStrength, h->attackStrenghtLevel, h->AttStrNeededAValue},
        {buttons->upgradeAttackSpeed, h->attackSpeedLevel, h->AttSpNeededAValue},
        {buttons->upgradeHull, h->hullLevel, h->HullNeededAValue},
        {buttons->upgradeThruster, h->thrusterLevel, h->MoveNeededAValue},
    }};
    const int balance = keys::readInt(world().store(), keys::count);
    const Choice* best = nullptr;
    for (const Choice& c : choices)
        if (c.level >= 1 && c.level < h->maxLevel && c.price <= balance &&
            (best == nullptr || c.price < best->price))
            best = &c;
    return best != nullptr ? shownButton(best->button) : nullptr;
}

eng::Routine CampaignPilot::spendStones() {
    const content::MenuHandles* h = menu();
    eng::Button* section = h != nullptr ? shownButton(h->hangarSection) : nullptr;
    if (section == nullptr)
        co_return; // a menu without a hangar
    if (!hangarShown()) {
        co_await tap(section, "the Hangar section's button");
        co_await waitFor(&CampaignPilot::hangarShown, kReachFrames, "the hangar");
    }
    for (int bought = 0; bought < kUpgradesPerVisit && !stopped(); ++bought) {
        // Asked again after each purchase, because the balance, levels and prices may have
        // changed.
        eng::Widget* upgrade = nextUpgrade();
        if (upgrade == nullptr)
            break;
        const int before = keys::readInt(world().store(), keys::count);
        co_await tap(upgrade, "an upgrade button");
        // Measured from the balance rather than from the price, so a tap that bought nothing adds
        // 0. A balance going from 500 to 300 adds 200.
        spent_ += before - keys::readInt(world().store(), keys::count);
        // The purchase's notice lies over the upgrades until it is closed.
        co_await tap(noticeOk(), "the notice's OK button");
    }
}

eng::Button* CampaignPilot::noticeOk() const {
    const content::MenuHandles* h = menu();
    return h != nullptr ? shownButton(h->notificationOk) : nullptr;
}

bool CampaignPilot::rewardsShown() const {
    const content::MenuHandles* h = menu();
    return h != nullptr && shown(h->rewardsPanel);
}

// The notice counts only once the video player is gone; a panel shown while the video still plays
// does not end the wait.
bool CampaignPilot::rewardMessageShown() const {
    const content::MenuHandles* h = menu();
    return world().findObjectOfType<content::AdVideoPlayer>() == nullptr && h != nullptr &&
           shown(h->notificationPanel);
}

eng::Routine CampaignPilot::claimDailyReward() {
    // The day is asked for when the menu opens; closed, or no day yet: nothing to claim.
    const DailyReward* daily = world().findObjectOfType<DailyReward>();
    const content::MenuHandles* h = menu();
    eng::Button* section = h != nullptr ? shownButton(h->rewardsSection) : nullptr;
    if (daily == nullptr || daily->state() != DailyReward::State::Open || section == nullptr)
        co_return;
    if (!rewardsShown()) {
        co_await tap(section, "the Rewards section's button");
        co_await waitFor(&CampaignPilot::rewardsShown, kReachFrames, "the rewards");
    }
    // Fetched again because frames have passed since h was read.
    const content::MenuHandles* shownNow = menu();
    co_await tap(shownNow != nullptr ? shownButton(shownNow->dailyRewardButton) : nullptr,
                 "the daily reward button");
    // The bot watches the video to its end (real time: frames at the frame step).
    const float step = std::max(world().time().unscaledDeltaTime, 1.0f / 1000.0f);
    // The limit is 20 seconds turned into frames: a step of 1/60 s gives about 1200. The floor of
    // 1/1000 s on the step keeps a zero step from dividing by zero and caps the wait at about
    // 20000 frames.
    co_await waitFor(&CampaignPilot::rewardMessageShown, static_cast<int>(20.0f / step),
                     "the daily reward's message");
    if (stopped())
        co_return;
    // Counted as soon as the message is seen, before the notice is closed, so trouble in closing
    // it does not lose the reward from the summary.
    ++rewardsClaimed_;
    co_await tap(noticeOk(), "the notice's OK button");
}

eng::Routine CampaignPilot::openPlaySection() {
    if (playShown())
        co_return;
    const content::MenuHandles* h = menu();
    co_await tap(h != nullptr ? shownButton(h->playSection) : nullptr, "the Play section's button");
    co_await waitFor(&CampaignPilot::playShown, kReachFrames, "the Play section");
}

bool CampaignPilot::wonOnNormal(const std::string& level) const {
    // Only a won run writes its record.
    return world().store().hasKey(keys::levelBestKills(level, keys::Difficulty::Normal));
}

// Walks the chapters in order and their places from 0 up to and including count(), skipping places
// without a level. A lost level still has no Normal record, so it comes back as the next goal
// until it is won. When nothing is left, the empty goal is returned.
CampaignPilot::Goal CampaignPilot::nextGoal() const {
    const run::Campaign& campaign = content::levels::gameLevels().campaign;
    for (std::size_t c = 0; c < campaign.chapters.size(); ++c) {
        const run::Chapter& chapter = campaign.chapters[c];
        for (int p = 0; p <= chapter.count(); ++p)
            if (const std::string level = chapter.at(p); !level.empty() && !wonOnNormal(level))
                return {level, static_cast<int>(c), p};
    }
    return {};
}

eng::Routine CampaignPilot::choose() {
    goal_ = nextGoal();
    LevelSelectionManager* m = selection();
    if (m == nullptr || !goal_.found())
        co_return;
    // The chapter list holds the chapters reached, each at its own index.
    if (m->chapterSelected != goal_.chapter)
        co_await pickChapter(goal_.chapter);
    // Each arrow steps one place; a chapter has no more than its places to step through.
    const int places = static_cast<int>(m->levelIndex.size()) + 1;
    // The selected place is read again after each tap, so the loop follows what the menu did
    // rather than counting its own taps. It ends on arrival or when the needed arrow is hidden.
    // The bound covers going there and back: with 9 entries in levelIndex, places is 10 and the
    // loop runs at most 21 times.
    for (int steps = 0; steps <= 2 * places && !stopped(); ++steps) {
        const int at = m->levelSelected;
        if (at < goal_.position && shown(m->swipeButtonRight))
            co_await tap(buttonOf(m->swipeButtonRight), "the right arrow");
        else if (at > goal_.position && shown(m->swipeButtonLeft))
            co_await tap(buttonOf(m->swipeButtonLeft), "the left arrow");
        else
            break;
    }
    // The level's name decides, not the place number, so leaving the loop early or at the wrong
    // level is caught before launching.
    if (!stopped() && m->shownLevel() != goal_.level) {
        eng::log::warning("Campaign: the selection never shows " + goal_.level + " (it shows " +
                          m->shownLevel() + ").");
        stop("stuck");
        co_return;
    }
    // Goals are judged by Normal records alone, so the level has to be flown on Normal for a win
    // to move the campaign on.
    if (!stopped() && m->difficultySelected != 0)
        co_await tap(m->difficultyButton[0].get(), "the Normal button");
}

eng::Routine CampaignPilot::pickChapter(int chapter) {
    const LevelDropDown* list = world().findObjectOfType<LevelDropDown>();
    eng::Dropdown* dropdown = list != nullptr ? list->m_Dropdown.get() : nullptr;
    co_await tap(dropdown, "the chapter list");
    // This also guards the dropdown used below: with a null one, tap() has already stopped the bot
    // as stuck.
    if (stopped())
        co_return;
    // The open list lies over everything; the option is tapped where it is drawn.
    co_await tapAt(dropdown->optionRect(chapter).centre());
    // Set before the wait, since chapterReached() compares against it.
    wantedChapter_ = chapter;
    co_await waitFor(&CampaignPilot::chapterReached, kReachFrames, "the chapter chosen");
}

eng::Routine CampaignPilot::fly() {
    const content::LevelHandles* level = world().findObjectOfType<content::LevelHandles>();
    co_await tap(level != nullptr ? shownButton(level->goButton) : nullptr,
                 "GO on the ready panel");
    if (stopped())
        co_return;
    // The level bot flies from here, in the level's scene, and goes with it.
    eng::GameObject& bot = world().createObject("LevelBot");
    bot.setTag(app::kBotTag);
    // The level bot must not end the program, because the campaign still has to tap its way back
    // to the menu.
    bot.addComponent<AutoplayPilot>().quitAtTheEnd = false;
    // Kept as references that turn null when the level closes, which is how the loop below and
    // summary() notice that the scene has gone.
    end_ = world().findObjectOfType<levelEnd>();
    kills_ = world().findObjectOfType<VictoryConditions>();
    difficultyFlown_ = difficultyFlown(world());
    goFrame_ = world().time().frameCount;
    flying_ = true;
    // As long as it takes: the frame budget bounds it.
    while (end_.get() != nullptr && !end_->hasEnded())
        co_await eng::nextFrame();
    const levelEnd* end = end_.get();
    const VictoryConditions* v = kills_.get();
    // flying_ is still set on this way out, so summary() goes on listing the run as the live one,
    // with whatever can still be read.
    if (end == nullptr || v == nullptr) {
        eng::log::warning("Campaign: " + goal_.level + " closed before its end screen.");
        stop("stuck");
        co_return;
    }
    Run run{goal_.level,
            difficultyFlown_,
            app::outcomeName(*end),
            v->victoryCount,
            0,
            world().time().frameCount - goFrame_};
    // A run that was not won keeps 0 stars, even when its kills meet a quota.
    if (end->outcome() == levelEnd::Outcome::Victory)
        run.stars = starsEarned(*v, run.difficulty);
    // Anything but a victory counts as lost. Since nextGoal() repeats a level until it is won, the
    // losses in a row all belong to the same level.
    lostInARow_ = end->outcome() == levelEnd::Outcome::Victory ? 0 : lostInARow_ + 1;
    runs_.push_back(run);
    flying_ = false;
    stonesPending_ = true;
    if (lostInARow_ >= kLostRuns) {
        cannotWin_ = goal_.level;
        eng::log::warning("Campaign: cannot win " + goal_.level + " on Normal: lost " +
                          std::to_string(lostInARow_) + " runs in a row.");
        stop("cannot win");
        co_return;
    }

    co_await frames(kReadEndFrames);
    // Looked up anew after the flight rather than reusing the pointer taken before GO.
    const content::LevelHandles* screen = world().findObjectOfType<content::LevelHandles>();
    co_await tap(screen != nullptr ? screen->endMenuButton.get() : nullptr,
                 "the end screen's menu button");
}

// Waits until the widget has a point on the screen that can be tapped, asking again each frame for
// up to kReachFrames. The widget is held by reference, so one destroyed during the wait reads as
// null instead of dangling. A null widget takes the same path: the frames run out, and the bot
// stops as stuck.
eng::Routine CampaignPilot::tap(eng::Widget* widget, const char* what) {
    const eng::Ref<eng::Widget> target =
        widget != nullptr ? eng::Ref<eng::Widget>(*widget) : eng::Ref<eng::Widget>();
    std::optional<eng::Vec2> at;
    for (int i = 0; i < kReachFrames && !at && !stopped(); ++i) {
        if (const eng::Widget* w = target.get())
            at = app::TapTargets(world()).point(*w);
        if (!at)
            co_await eng::nextFrame();
    }
    if (!at) {
        eng::log::warning(std::string("Campaign: cannot tap ") + what + " in " +
                          eng::scenes(world()).activeScene() + ": it is not on the screen.");
        stop("stuck");
        co_return;
    }
    co_await tapAt(*at);
}

eng::Routine CampaignPilot::tapAt(eng::Vec2 reference) {
    ++taps_;
    // Remembered so that the release lands on the same spot as the press, and so that stop() can
    // lift the finger there.
    last_ = app::referenceToScreen(world(), reference);
    eng::PointerTracker& pointers = world().pointers();
    pointers.fingerDown(kFingerDevice, kFinger, last_);
    co_await eng::nextFrame(); // the touch begins at the next frame's input poll
    pointers.fingerUp(kFingerDevice, kFinger, last_);
    co_await eng::nextFrame(); // it ends, and the widget clicks, at the one after
    // One more frame after the click, so that callers can read what it changed: spendStones()
    // looks at the balance and the notice right after its tap.
    co_await eng::nextFrame();
}

eng::Routine CampaignPilot::frames(int n) {
    for (int i = 0; i < n; ++i)
        co_await eng::nextFrame();
}

// Tests the condition before the first wait, so one that already holds costs no frame. A limit of
// 300 means up to 301 tests with 300 frames between them. Running out stops the whole campaign,
// not just this step.
eng::Routine CampaignPilot::waitFor(Condition ready, int limit, const char* what) {
    for (int i = 0; i <= limit; ++i) {
        if ((this->*ready)())
            co_return;
        // No frame is spent after the last test, since nothing would look at its result.
        if (i < limit)
            co_await eng::nextFrame();
    }
    eng::log::warning(std::string("Campaign: ") + what + " never came (scene " +
                      eng::scenes(world()).activeScene() + ").");
    stop("stuck");
}
