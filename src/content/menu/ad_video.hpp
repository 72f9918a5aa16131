#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/ads/rewarded_video.hpp"
#include "platform/core/component.hpp"

#include <vector>

#include "platform/core/math.hpp"

namespace eng {
class Button;
class GameObject;
class Text;
} // namespace eng

namespace content {

// The shipped rewarded video: no ad network is reachable, so the game shows a trailer of its
// own over everything, on real time (an end screen may have stopped game time): the five ships
// flying the first waves of Level01, its schedule, spawn points and enemy models, the chosen
// ship leading and steering for the nearest enemy as the bot does. A countdown runs, and a
// skip control shows from the fifth second on.
class AdVideoPlayer : public eng::Component {
public:
    static constexpr double kLength = 15.0;
    static constexpr double kSkipAfter = 5.0;
    static constexpr int kShips = 5;
    static constexpr int kEnemies = 16; // on screen at once
    static constexpr int kBolts = 24;
    static constexpr int kKinds = 3; // the enemy models: fighter, saucer, mine

    // One enemy of the excerpt: when it comes (film seconds), where, and which model.
    struct Arrival {
        float at = 0.0f;
        eng::Vec3 from;
        int model = 0;
    };
    struct Enemy {
        std::array<eng::Ref<eng::GameObject>, kKinds> models;
        eng::Vec3 position;
        float since = 0.0f;   // film seconds when it came
        float downAt = -1.0f; // when it was shot down, while it bursts; else -1
        bool alive = false;
    };

    eng::AdService* service = nullptr;
    std::string placement;
    eng::Ref<eng::Text> countdown;
    eng::Ref<eng::Button> skip;
    // The stage the film's camera looks down on, the flight plane at its height.
    eng::Vec3 stage;
    std::array<eng::Ref<eng::GameObject>, kShips> ships; // the leader first
    std::array<eng::Vec3, kShips> shipAt{};
    std::array<Enemy, kEnemies> enemies;
    std::array<eng::Ref<eng::GameObject>, kBolts> bolts;
    std::array<eng::Vec3, kBolts> boltAt{};
    std::array<bool, kBolts> boltFlying{};
    std::vector<Arrival> schedule; // in time order

    void start() override;
    void update() override;
    void onDestroy() override;
    void Skip();

    double elapsed() const { return elapsed_; }
    bool ended() const { return ended_; }
    // Enemies shot down so far, and how many came.
    int downed() const { return downed_; }
    int arrived() const { return static_cast<int>(next_); }

private:
    void fly(float dt);
    // Shows enemy `e` bursting, `k` of the way through (1 and on: gone).
    void burst(Enemy& e, float k);
    void end(eng::ShowResult result);
    double elapsed_ = 0.0;
    int shownSeconds_ = -1;
    bool ended_ = false;
    std::size_t next_ = 0; // the next arrival of the schedule
    float nextShot_ = 0.0f;
    int downed_ = 0;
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
