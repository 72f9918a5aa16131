/*
 * Passes rewarded-video requests to one installed provider and spreads its reports to the
 * registered listeners. A provider is installed first and initialised next, after which the
 * service can report a placement as ready. Reports travel back through the notify calls, which
 * share one loop over the listeners. The scripted provider answers inside the call itself, so
 * listeners hear the outcome before show returns.
 */
#include "platform/ads/rewarded_video.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace eng {

const char* showResultName(ShowResult result) {
    switch (result) {
    case ShowResult::Failed:
        return "Failed";
    case ShowResult::Skipped:
        return "Skipped";
    default:
        return "Finished";
    }
}

void AdService::setProvider(std::unique_ptr<RewardedVideoProvider> provider) {
    provider_ = std::move(provider);
    // Readiness belongs to the provider that was initialised, so a replacement reports not ready
    // until initialize is called again.
    initialized_ = false;
}

void AdService::initialize(World& world, const std::string& gameId, bool testMode) {
    // Set before the provider runs: it may report ready from inside its own initialize, and a
    // listener that then asks isReady must get true.
    initialized_ = true;
    if (provider_)
        provider_->initialize(world, *this, gameId, testMode);
}

void AdService::addListener(AdListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void AdService::removeListener(AdListener& listener) {
    std::erase(listeners_, &listener);
}

bool AdService::isReady(const std::string& placement) const {
    return initialized_ && provider_ && provider_->isReady(placement);
}

void AdService::show(World& world, const std::string& placement) {
    if (!provider_) {
        notifyError("no rewarded-video provider in this build");
        return;
    }
    provider_->show(world, *this, placement);
}

template <class F> void AdService::tell(F&& f) {
    // Walks a copy, because a callback may add or remove listeners. The lookup in the live list
    // skips one removed during this round; one added now waits for the next report.
    const std::vector<AdListener*> now = listeners_;
    for (AdListener* l : now)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            f(*l);
}

void AdService::notifyReady(const std::string& placement) {
    tell([&](AdListener& l) { l.onAdReady(placement); });
}

void AdService::notifyStarted(const std::string& placement) {
    tell([&](AdListener& l) { l.onAdStarted(placement); });
}

void AdService::notifyError(const std::string& message) {
    tell([&](AdListener& l) { l.onAdError(message); });
}

void AdService::notifyFinished(const std::string& placement, ShowResult result) {
    tell([&](AdListener& l) { l.onAdFinished(placement, result); });
}

AdService& ads(World& world) {
    return world.system<AdService>();
}

void ScriptedAdProvider::initialize(World&, AdService& service, const std::string& gameId,
                                    bool testMode) {
    lastGameId = gameId;
    lastTestMode = testMode;
    if (ready)
        service.notifyReady("rewardedVideo");
}

bool ScriptedAdProvider::isReady(const std::string&) const {
    return ready;
}

void ScriptedAdProvider::show(World&, AdService& service, const std::string& placement) {
    ++shows;
    if (!error.empty()) {
        service.notifyError(error);
        return;
    }
    service.notifyStarted(placement);
    service.notifyFinished(placement, result);
}

} // namespace eng
