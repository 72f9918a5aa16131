#pragma once
#include <string>
#include <string_view>

#include "platform/ads/rewarded_video.hpp"
#include "platform/core/component.hpp"

struct Phrase;

// The ad service's game identifier: a setting of the build (RUVU_AD_GAME_ID).
const char* adGameId();

// On "_GameAds": shows the rewarded video and acts on how it ended: the daily reward's credit,
// or the end screen's doubled figure. Every outcome is a message in the notification panel.
class GameAds : public eng::Component, public eng::AdListener {
public:
    GameAds();

    // The next finished video doubles the end screen's figure instead of the daily reward.
    bool doubleIt = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ShowRewardedVideo(eng::GameObject* panel, eng::GameObject* dailyRwdObj);
    int CalculateRuvuruzavs();
    int AverageArchonsLevel();
    int AverageRuvuruzavCount(int avrg);
    // Shows twice the run's count on the end screen and credits the balance with what it shows
    // (the level's close adds the other half).
    void DoubleRuvuruzavValue();

    void onAdReady(const std::string& placement) override;
    void onAdStarted(const std::string& placement) override;
    void onAdError(const std::string& message) override;
    void onAdFinished(const std::string& placement, eng::ShowResult result) override;

    const std::string& placement() const { return mySurfacingId; }

private:
    void chooseMessageText();
    void showMessage(const Phrase& message);

    std::string gameId;
    std::string mySurfacingId = "rewardedVideo";
    bool testMode = false;
    bool listening_ = false;
    eng::Ref<eng::GameObject> m_NotificationPanel;
    eng::Ref<eng::GameObject> m_NotificationText;
    eng::Ref<eng::GameObject> m_DailyReward;
};

// On the daily reward button, beside its DailyReward.
class AdsCaller : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_NotificationCanvas;
    eng::Ref<eng::GameObject> m_NotificationText;

    void start() override;
    void StartAds();

private:
    eng::Ref<GameAds> gameAds;
};

// On the end screen's double button: one doubling per end screen.
class DoubleIt : public eng::Component {
public:
    eng::Ref<eng::GameObject> notificationCanvas;

    void start() override;
    void OnDoubleClick();

private:
    eng::Ref<GameAds> gameAds;
};

// The scene's GameAds, else the one on "_GameAds".
GameAds* findGameAds(eng::World& world);
