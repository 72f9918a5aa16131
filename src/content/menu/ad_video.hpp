#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/ads/rewarded_video.hpp"
#include "platform/core/component.hpp"

namespace eng {
class Button;
class Image;
class Text;
} // namespace eng

namespace content {

// The shipped rewarded video: no ad network is reachable, so the game shows a film of its own
// over everything, on real time (an end screen may have stopped game time): ships flying up a
// starry sky, a countdown, and a skip control from the fifth second on.
class AdVideoPlayer : public eng::Component {
public:
    static constexpr double kLength = 15.0;
    static constexpr double kSkipAfter = 5.0;
    static constexpr int kShips = 5;
    static constexpr int kStars = 24;

    eng::AdService* service = nullptr;
    std::string placement;
    eng::Ref<eng::Text> countdown;
    eng::Ref<eng::Button> skip;
    std::array<eng::Ref<eng::Text>, kShips> ships;
    std::array<eng::Ref<eng::Image>, kShips> flames;
    std::array<eng::Ref<eng::Image>, kStars> stars;

    void start() override;
    void update() override;
    void onDestroy() override;
    void Skip();

    double elapsed() const { return elapsed_; }
    bool ended() const { return ended_; }

private:
    void end(eng::ShowResult result);
    double elapsed_ = 0.0;
    int shownSeconds_ = -1;
    bool ended_ = false;
};

// Plays AdVideoPlayer films; ready once initialised and while no film is playing.
class InGameVideoProvider : public eng::RewardedVideoProvider {
public:
    void initialize(eng::World& world, eng::AdService& service, const std::string& gameId,
                    bool testMode) override;
    bool isReady(const std::string& placement) const override;
    void show(eng::World& world, eng::AdService& service, const std::string& placement) override;

private:
    eng::Ref<AdVideoPlayer> playing_;
};

// Builds the film's screen and starts it (the provider does; tests may too).
AdVideoPlayer& playAdVideo(eng::World& world, eng::AdService& service,
                           const std::string& placement);

} // namespace content

namespace content {
// Gives the world's ad service the in-game video, unless a provider is there already (a
// test's scripted one).
void ensureAdProvider(eng::World& world);
} // namespace content
