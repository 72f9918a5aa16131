/*
 * Plays a film made of interface widgets and reports its course to the ad service. playAdVideo
 * builds the screen and hands the player references to the widgets that move; update then places
 * them from the elapsed real time alone, so no position carries over between frames. A film ends
 * by running its length, by a skip or by being destroyed, and ended_ lets just the first of these
 * report a result. InGameVideoProvider starts films on request and refuses a second one while the
 * first runs.
 */
#include "content/menu/ad_video.hpp"

#include <cmath>

#include "content/menu/menu_kit.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

namespace content {

namespace {

constexpr float kShipSize = 150.0f;
const eng::Color kShipColors[AdVideoPlayer::kShips] = {{0.45f, 0.85f, 1.0f, 1.0f},
                                                       {1.0f, 0.75f, 0.3f, 1.0f},
                                                       {0.6f, 1.0f, 0.55f, 1.0f},
                                                       {1.0f, 0.45f, 0.7f, 1.0f},
                                                       {0.8f, 0.7f, 1.0f, 1.0f}};

// Where ship i flies at time t: up the screen in a slow weave, each on its own lane and pace.
eng::Vec2 shipAt(int i, double t) {
    // The five lanes lie 200 apart, from 140 to 940; with the weave of 60 to either side the ships
    // stay between 80 and 1000.
    const float lane = 140.0f + 200.0f * static_cast<float>(i);
    const float speed = 260.0f + 45.0f * static_cast<float>(i % 3);
    // The path is longer than the screen by one ship size at both ends, so y runs from -150 to the
    // screen height plus 150 and the jump back to the bottom happens out of sight. The 380 per
    // index staggers the ships.
    const float y = std::fmod(static_cast<float>(t) * speed + 380.0f * static_cast<float>(i),
                              menu::kScreenHeight + 2 * kShipSize) -
                    kShipSize;
    const float x = lane + 60.0f * std::sin(static_cast<float>(t) * 1.3f + static_cast<float>(i));
    return {x, y};
}

eng::Vec2 starAt(int i, double t) {
    // The position comes from the index alone, so a star keeps its column from frame to frame
    // without being stored; star 2 stands at x = 207.
    const float x = std::fmod(97.0f * static_cast<float>(i) + 13.0f, menu::kScreenWidth);
    const float speed = 90.0f + 40.0f * static_cast<float>(i % 4);
    // Subtracting the wrapped distance makes the stars fall while the ships climb, at 90, 130, 170
    // or 210 units a second.
    const float y = menu::kScreenHeight -
                    std::fmod(static_cast<float>(t) * speed + 331.0f * static_cast<float>(i),
                              menu::kScreenHeight);
    return {x, y};
}

} // namespace

void AdVideoPlayer::start() {
    // Announced before the first update, because that update can already end the film if the frame
    // was long enough.
    if (service != nullptr)
        service->notifyStarted(placement);
    update();
}

void AdVideoPlayer::update() {
    if (ended_)
        return;
    elapsed_ += world().time().unscaledDeltaTime;
    for (int i = 0; i < kShips; ++i) {
        const eng::Vec2 p = shipAt(i, elapsed_);
        // p.x is the ship's middle but p.y its lower edge, which is why only x is shifted by half
        // the size.
        if (eng::Text* ship = ships[static_cast<std::size_t>(i)].get())
            ship->rect = {p.x - kShipSize * 0.5f, p.y, kShipSize, kShipSize};
        if (eng::Image* flame = flames[static_cast<std::size_t>(i)].get()) {
            // Swings between 0.6 and 1.0, so the flame is 48 to 80 high. Its upper edge stays at
            // p.y + 36 and the lower one moves.
            const float flicker = 0.8f + 0.2f * std::sin(static_cast<float>(elapsed_) * 31.0f +
                                                         static_cast<float>(i));
            // Under the glyph's foot, flickering downwards.
            flame->rect = {p.x - 30.0f, p.y + 36.0f - 80.0f * flicker, 60.0f, 80.0f * flicker};
        }
    }
    for (int i = 0; i < kStars; ++i)
        if (eng::Image* star = stars[static_cast<std::size_t>(i)].get()) {
            const eng::Vec2 p = starAt(i, elapsed_);
            star->rect = {p.x, p.y, star->rect.width, star->rect.height};
        }
    // Rounded up, so 14.2 seconds left shows as 15 and 0 appears only when the time is up. The
    // text is rewritten only when the whole second changes; shownSeconds_ starts at -1 so that the
    // first update writes it.
    const int left = static_cast<int>(std::ceil(kLength - elapsed_));
    if (left != shownSeconds_) {
        shownSeconds_ = left;
        if (eng::Text* text = countdown.get())
            text->text = std::to_string(left > 0 ? left : 0);
    }
    if (eng::Button* button = skip.get())
        if (!button->gameObject().activeSelf() && elapsed_ >= kSkipAfter)
            button->gameObject().setActive(true);
    // Kept last: end() destroys this player's object, so nothing after it should rely on the
    // widgets.
    if (elapsed_ >= kLength)
        end(eng::ShowResult::Finished);
}

void AdVideoPlayer::Skip() {
    // Repeats the time limit that keeps the button hidden, so a call arriving earlier by another
    // way does nothing.
    if (elapsed_ >= kSkipAfter)
        end(eng::ShowResult::Skipped);
}

void AdVideoPlayer::end(eng::ShowResult result) {
    if (ended_)
        return;
    // Set before the object is destroyed, so that onDestroy finds the film ended and does not
    // report Failed on top of this result.
    ended_ = true;
    world().destroy(gameObject());
    if (service != nullptr)
        service->notifyFinished(placement, result);
}

void AdVideoPlayer::onDestroy() {
    // Taken away before its end (a scene change): the video did not play out.
    if (!ended_) {
        ended_ = true;
        if (service != nullptr)
            service->notifyFinished(placement, eng::ShowResult::Failed);
    }
}

AdVideoPlayer& playAdVideo(eng::World& world, eng::AdService& service,
                           const std::string& placement) {
    eng::World::BuildScope scope(world);
    menu::Layer screen = menu::screen(world, "AdVideo");
    auto& player = screen.object().addComponent<AdVideoPlayer>();
    player.service = &service;
    player.placement = placement;
    // Covers the whole screen and takes every touch, as a film does.
    eng::Image& sky =
        screen.image("Sky", {-2000, -2000, menu::kScreenWidth + 4000, menu::kScreenHeight + 4000},
                     {0.02f, 0.02f, 0.08f, 1.0f}, "");
    sky.raycastTarget = true;
    for (int i = 0; i < AdVideoPlayer::kStars; ++i) {
        // Sizes of 6, 10 and 14 in turn. update() changes a star's position and keeps the width
        // and height given here.
        const float size = 6.0f + static_cast<float>(i % 3) * 4.0f;
        player.stars[static_cast<std::size_t>(i)] = screen.image(
            "Star" + std::to_string(i), {0, 0, size, size}, {0.8f, 0.85f, 1.0f, 0.7f}, "Circle");
    }
    for (int i = 0; i < AdVideoPlayer::kShips; ++i) {
        const eng::Color c = kShipColors[i];
        // Flames and ships are made with empty rectangles; update() works out where they go and
        // how large they are.
        player.flames[static_cast<std::size_t>(i)] =
            screen.image("Flame" + std::to_string(i), {}, {1.0f, 0.55f, 0.15f, 0.9f}, "Glow");
        eng::Text& ship = screen.plain("Ship" + std::to_string(i), {}, "\u25B2", kShipSize);
        ship.color = c;
        player.ships[static_cast<std::size_t>(i)] = ship;
    }
    const float top = menu::kScreenHeight - menu::kTopMargin;
    eng::Text& title = screen.text("AdTitle", {60, top - 120, 960, 100}, "video.title", 64);
    title.color = {1.0f, 0.8f, 0.35f, 1.0f};
    screen.text("AdLine", {60, top - 220, 960, 80}, "video.line", 40);
    eng::Text& count = screen.plain("AdCountdown", {860, top - 360, 160, 120}, "15", 80);
    player.countdown = count;
    eng::Button& skip =
        screen.button("AdSkip", {700, menu::kBottomMargin + 40, 320, menu::kControlHeight},
                      "video.skip", player, &AdVideoPlayer::Skip);
    skip.gameObject().setActive(false);
    player.skip = skip;
    return player;
}

void InGameVideoProvider::initialize(eng::World&, eng::AdService& service, const std::string&,
                                     bool) {
    service.notifyReady("rewardedVideo");
}

bool InGameVideoProvider::isReady(const std::string&) const {
    // No player means nothing is playing. The ended() test also frees the provider when the
    // reference still reaches a player whose film is over.
    const AdVideoPlayer* p = playing_.get();
    return p == nullptr || p->ended();
}

void InGameVideoProvider::show(eng::World& world, eng::AdService& service,
                               const std::string& placement) {
    if (!isReady(placement)) {
        // The running film is left alone and playing_ still refers to it.
        service.notifyError("a video is already playing");
        return;
    }
    playing_ = playAdVideo(world, service, placement);
}

} // namespace content

namespace content {
void ensureAdProvider(eng::World& world) {
    eng::AdService& service = eng::ads(world);
    // Repeated calls keep the provider that is already set, along with any film it is tracking.
    if (service.provider() == nullptr)
        service.setProvider(std::make_unique<InGameVideoProvider>());
}
} // namespace content
