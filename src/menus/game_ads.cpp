/*
 * Shows rewarded adverts and pays for the ones watched to the end. AdsCaller and DoubleIt look up
 * the GameAds object when they start and, on a click, hand it a notification panel and their own
 * object. ShowRewardedVideo keeps both, and the outcome comes back later through onAdFinished, for
 * which start has registered the object as a listener. The shared doubleIt flag picks the payout:
 * the run's score once more, or a reward whose day is recorded as claimed.
 */
#include "menus/game_ads.hpp"

#include "flow/game_manager.hpp"
#include "interface/menu_widgets.hpp"
#include "interface/panel_fader.hpp"
#include "interface/translate_text.hpp"
#include "menus/progress_reset.hpp"
#include "menus/time_manager.hpp"
#include "outcome/score.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"
#include "run/texts.hpp"

#ifndef RUVU_AD_GAME_ID
// Used only when the build does not define the id itself.
#define RUVU_AD_GAME_ID "ruvuruzav-skies"
#endif

const char* adGameId() {
    return RUVU_AD_GAME_ID;
}

// Searches by type first and then by the holder's name; the result is null when both fail, so
// callers test it.
GameAds* findGameAds(eng::World& world) {
    if (GameAds* ads = world.findObjectOfType<GameAds>())
        return ads;
    eng::GameObject* holder = world.find("_GameAds");
    return holder != nullptr ? holder->getComponent<GameAds>() : nullptr;
}

GameAds::GameAds()
    : gameId(adGameId()) {}

void GameAds::awake() {
    // No authoring tool runs this game: the devices' adverts, never test ones.
    testMode = false;
}

void GameAds::start() {
    eng::AdService& service = eng::ads(world());
    service.initialize(world(), gameId, testMode);
    service.addListener(*this);
    listening_ = true;
}

void GameAds::onDestroy() {
    // The service was given this object by reference, so it must drop it before the object goes.
    // The flag skips this for an object destroyed before its start ran.
    if (listening_)
        eng::ads(world()).removeListener(*this);
    listening_ = false;
}

// An AdsCaller in the scene decides the text, whichever panel was passed in. Without one the
// panel's own board does, and failing that the reference is emptied, so showMessage opens the
// panel without writing to it.
void GameAds::chooseMessageText() {
    if (const AdsCaller* caller = world().findObjectOfType<AdsCaller>()) {
        m_NotificationText = caller->m_NotificationText;
        return;
    }
    eng::GameObject* panel = m_NotificationPanel.get();
    const auto* board =
        panel != nullptr ? panel->getComponent<NotificationCanvasPanelboard>() : nullptr;
    m_NotificationText = board != nullptr ? board->m_NotificationText : eng::Ref<eng::GameObject>{};
}

void GameAds::showMessage(const Phrase& message) {
    eng::GameObject* panel = m_NotificationPanel.get();
    if (panel == nullptr) {
        eng::log::warning("No notification panel for the message: " + message.english());
        return;
    }
    panel->setActive(true);
    if (eng::GameObject* text = m_NotificationText.get())
        if (auto* translate = text->getComponent<TranslateText>())
            translate->set(message);
    if (auto* fader = panel->getComponent<PanelFader>())
        fader->FadeIn();
}

void GameAds::ShowRewardedVideo(eng::GameObject* panel, eng::GameObject* dailyRwdObj) {
    // Both references are replaced at each request, null included, so a result that arrives later
    // acts on the latest caller's objects and not on those of an earlier click.
    m_NotificationPanel =
        panel != nullptr ? eng::Ref<eng::GameObject>(*panel) : eng::Ref<eng::GameObject>{};
    m_DailyReward = dailyRwdObj != nullptr ? eng::Ref<eng::GameObject>(*dailyRwdObj)
                                           : eng::Ref<eng::GameObject>{};
    chooseMessageText();
    eng::AdService& service = eng::ads(world());
    // An advert that is not ready gives a message and no payout, since payouts happen only in
    // onAdFinished.
    if (service.isReady(mySurfacingId)) {
        service.show(world(), mySurfacingId);
        return;
    }
    showMessage(phrase(world(), "ads.notReady"));
}

int GameAds::CalculateRuvuruzavs() {
    return AverageRuvuruzavCount(AverageArchonsLevel());
}

// The mean is cut down, not rounded: a sum of 14 over five ships is 2.8 and gives level 2.
int GameAds::AverageArchonsLevel() {
    double sum = 0;
    for (int ship = 0; ship < keys::shipCount; ++ship)
        sum += keys::readInt(world().store(), keys::shipLevel(ship));
    return static_cast<int>(sum / keys::shipCount);
}

// The base is 118 from level 5 up, 102 for levels 3 and 4, and 54 below. A random factor raises it
// and the fraction is dropped: level 3 with a factor of 1.1 gives 112.2, so 112. The lowest tier
// pays from 54 to 67.
int GameAds::AverageRuvuruzavCount(int avrg) {
    const float r = world().random().range(1.01f, 1.25f);
    const float base = avrg > 4 ? 118.0f : (avrg >= 3 ? 102.0f : 54.0f);
    return static_cast<int>(r * base);
}

// Shows twice the run's score but adds it to the stored count once: a score of 40 displays 80 and
// raises the count by 40. Without a ScoreCounter the count stays unchanged too.
void GameAds::DoubleRuvuruzavValue() {
    ScoreCounter* counter = world().findObjectOfType<ScoreCounter>();
    if (counter == nullptr) {
        eng::log::warning("Can't find the end screen's ScoreCounter: nothing doubled.");
        return;
    }
    // A count-up still running would write over the doubled figure.
    counter->stopAllRoutines();
    if (eng::Text* text = counter->finalScore.get())
        text->text = std::to_string(2 * runState(world()).aScore);
    eng::PreferenceStore& prefs = world().store();
    prefs.setInt(keys::count, keys::readInt(prefs, keys::count) + runState(world()).aScore);
}

void GameAds::onAdReady(const std::string&) {
    eng::log::info("Ads ready.");
}

void GameAds::onAdStarted(const std::string&) {
    eng::log::info("Video has started.");
}

void GameAds::onAdError(const std::string& message) {
    eng::log::warning("Error " + message);
}

void GameAds::onAdFinished(const std::string&, eng::ShowResult result) {
    // Chosen again because the result comes later than the click that chose it first.
    chooseMessageText();
    eng::log::info("Ad is working");
    // Failed and skipped adverts leave here, ahead of both payouts, with only a message.
    if (result == eng::ShowResult::Failed) {
        showMessage(phrase(world(), "ads.failed"));
        return;
    }
    if (result == eng::ShowResult::Skipped) {
        showMessage(phrase(world(), "ads.skipped"));
        return;
    }
    eng::log::info(std::string("doubleIt is equal to ") + (doubleIt ? "True" : "False"));
    // Doubling ends here, so it neither records a claim nor updates a daily reward.
    if (doubleIt) {
        DoubleRuvuruzavValue();
        return;
    }
    // Drawn once and kept, because each call takes a new random factor: the message and the
    // balance must name the same amount.
    const int n = AverageRuvuruzavCount(AverageArchonsLevel());
    showMessage(phrase(world(), "ads.thanks").with(std::to_string(n)));
    if (AdminPanelControl* admin = world().findObjectOfType<AdminPanelControl>()) {
        admin->AddRuvuruzav(n);
    } else {
        // The message says the stones were added: they are, without a display to refresh.
        eng::log::warning("Can't find AdminPanelControl: the reward goes to the balance only.");
        eng::PreferenceStore& prefs = world().store();
        prefs.setInt(keys::count, keys::readInt(prefs, keys::count) + n);
    }
    // The day is empty when there is no manager or its date does not parse. The reward has been
    // paid by this point, and only the record of the claim depends on the day.
    const TimeManager* manager = TimeManager::sharedInstance(world());
    const auto day = manager != nullptr ? daydate::parseRecordDate(manager->_currentDate)
                                        : std::optional<daydate::Day>{};
    if (day)
        world().store().setString(keys::recordedTime, daydate::claimRecord(*day));
    else
        eng::log::warning("No day from the time source: the claim is not recorded.");
    // This is the object that asked for the advert; one without a DailyReward is left alone.
    if (eng::GameObject* reward = m_DailyReward.get())
        if (auto* daily = reward->getComponent<DailyReward>())
            daily->updateTime();
}

void AdsCaller::start() {
    GameAds* ads = findGameAds(world());
    gameAds = ads != nullptr ? eng::Ref<GameAds>(*ads) : eng::Ref<GameAds>{};
    // Clears a doubling left set by an earlier click, as onAdFinished does not reset it. Otherwise
    // this caller's advert would double the score instead of paying the daily reward.
    if (ads != nullptr)
        ads->doubleIt = false;
}

void AdsCaller::StartAds() {
    // Passes its own object as the one whose DailyReward is updated after the payout.
    if (GameAds* ads = gameAds.get())
        ads->ShowRewardedVideo(m_NotificationCanvas.get(), &gameObject());
    else
        eng::log::warning("GameAds is null.");
}

void DoubleIt::start() {
    GameAds* ads = findGameAds(world());
    gameAds = ads != nullptr ? eng::Ref<GameAds>(*ads) : eng::Ref<GameAds>{};
}

void DoubleIt::OnDoubleClick() {
    GameAds* ads = gameAds.get();
    if (ads == nullptr) {
        eng::log::info("GameAds is null.");
        return;
    }
    // Set before the video is requested, so the flag is in place whenever the result arrives.
    ads->doubleIt = true;
    ads->ShowRewardedVideo(notificationCanvas.get(), &gameObject());
    // The button takes no further click after this one, whether or not an advert was ready.
    if (auto* button = getComponent<eng::Button>())
        button->interactable = false;
}
