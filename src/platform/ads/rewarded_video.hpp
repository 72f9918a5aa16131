#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.hpp"

namespace eng {

class World;

// How a shown video ended.
enum class ShowResult { Failed, Skipped, Finished };
const char* showResultName(ShowResult result);

// Told of what the ad service does. Notifications come on the main loop.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void onAdReady(const std::string& placement) = 0;
    virtual void onAdStarted(const std::string& placement) = 0;
    virtual void onAdError(const std::string& message) = 0;
    virtual void onAdFinished(const std::string& placement, ShowResult result) = 0;
};

class AdService;

// Where a rewarded-video network plugs in. The shipped one plays a video of the game's own;
// tests script one. A provider reports through the service's notify calls.
class RewardedVideoProvider {
public:
    virtual ~RewardedVideoProvider() = default;
    virtual void initialize(World& world, AdService& service, const std::string& gameId,
                            bool testMode) = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    virtual void show(World& world, AdService& service, const std::string& placement) = 0;
};

// The world's rewarded-video service: initialise, listeners, is-ready and show, handed to the
// installed provider; with none installed nothing is ever ready.
class AdService : public System {
public:
    void setProvider(std::unique_ptr<RewardedVideoProvider> provider);
    RewardedVideoProvider* provider() const { return provider_.get(); }

    void initialize(World& world, const std::string& gameId, bool testMode);
    bool initialized() const { return initialized_; }
    void addListener(AdListener& listener);
    void removeListener(AdListener& listener);
    bool isReady(const std::string& placement) const;
    void show(World& world, const std::string& placement);

    // For providers: tell every listener (a listener may leave while being told).
    void notifyReady(const std::string& placement);
    void notifyStarted(const std::string& placement);
    void notifyError(const std::string& message);
    void notifyFinished(const std::string& placement, ShowResult result);

private:
    template <class F> void tell(F&& f);

    std::unique_ptr<RewardedVideoProvider> provider_;
    std::vector<AdListener*> listeners_;
    bool initialized_ = false;
};

AdService& ads(World& world);

// A provider for tests: ready or not as set; show reports started then `result` at once, or
// an error instead when `error` is set.
class ScriptedAdProvider : public RewardedVideoProvider {
public:
    bool ready = true;
    ShowResult result = ShowResult::Finished;
    std::string error;
    int shows = 0;
    std::string lastGameId;
    bool lastTestMode = true;

    void initialize(World& world, AdService& service, const std::string& gameId,
                    bool testMode) override;
    bool isReady(const std::string& placement) const override;
    void show(World& world, AdService& service, const std::string& placement) override;
};

} // namespace eng
