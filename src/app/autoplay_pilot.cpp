#include "app/autoplay_pilot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/boss_pilot.hpp"
#include "app/bot_sight.hpp"
#include "app/tap_targets.hpp"
#include "content/enemies/enemy_shot_templates.hpp"
#include "enemies/damage_by_collision.hpp"
#include "flow/game_ready.hpp"
#include "outcome/level_end.hpp"
#include "outcome/objective_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_controller.hpp"
#include "player/player_health.hpp"
#include "player/player_power_up.hpp"
#include "player/power_up.hpp"
#include "run/run_state.hpp"

namespace {
// An enemy this close ahead, within this lane, is dodged rather than aimed at.
constexpr float kDangerAhead = 6.0f;
constexpr float kDangerBehind = 1.5f;
constexpr float kDangerLane = 1.8f;
constexpr float kDodgeStep = 3.5f;
// An enemy shot that will pass this close within this many seconds is dodged.
constexpr float kShotLane = 1.0f;
constexpr float kShotLookAhead = 0.6f;
// The bot holds the ship this far above the bottom of its rectangle, leaving room to dodge.
constexpr float kCruiseFromBottom = 3.0f;
constexpr float kStoneReach = 4.0f;
// Pickups are worth a longer detour than stones.
constexpr float kPickupReach = 7.0f;
// This many enemies at once is a crowd worth a power-up charge; after a tap (or a look that
// found no charge) the bot waits before it looks again.
constexpr int kCrowd = 6;
constexpr double kSpendPause = 3.0;
constexpr double kCrowdLookPause = 0.5;
// The bot's finger, on a touch device no backend reports (SDL's mouse-made touches are -1).
constexpr std::int64_t kBotDevice = -2;
constexpr std::int64_t kBotFinger = 0;
// Its second finger taps buttons (GO, the power-up), down one frame and up the next, then rests
// this many frames: the button clicks when the lift is read, and a panel may take a frame to go.
constexpr std::int64_t kTapFinger = 1;
constexpr int kTapRest = 3;

// The first T in the scene, on an active object or not: a part may wait hidden until its time.
template <class T> T* findPart(const eng::World& world) {
    for (eng::GameObject* root : world.rootObjects())
        if (T* c = root->getComponentInChildren<T>(true))
            return c;
    return nullptr;
}

// A part the bot may use now: alive, enabled and on an active object.
template <class T> T* usable(const eng::Ref<T>& ref) {
    T* c = ref.get();
    return c != nullptr && c->enabled() && c->gameObject().activeInHierarchy() &&
                   !c->gameObject().destroyPending()
               ? c
               : nullptr;
}
} // namespace

const AutoplayPilot::LevelParts& AutoplayPilot::parts() {
    const std::string& scene = eng::scenes(world()).activeScene();
    if (scene == partsScene_ && !(sawEnd_ && !parts_.end))
        return parts_;
    partsScene_ = scene;
    const eng::World& w = world();
    parts_ = {findPart<levelEnd>(w), findPart<playerController>(w), findPart<GameReady>(w),
              findPart<PowerUp>(w),  findPart<ObjectiveManager>(w), findPart<PlayerPowerUp>(w)};
    sawEnd_ = static_cast<bool>(parts_.end);
    return parts_;
}

void AutoplayPilot::update() {
    if (tapFrames_ > 0 && tapFrames_-- == kTapRest + 1)
        world().pointers().fingerUp(kBotDevice, kTapFinger, tapAt_);
    pressReady();
    if (const levelEnd* end = usable(parts().end); end && end->hasEnded()) {
        lift();
        if (quitAtTheEnd)
            world().requestQuit();
        return;
    }
    spendWhenCrowded();
    eng::Vec3 target;
    if (chooseTarget(target)) {
        // Whatever it is after, the bot's way never passes through a boss.
        if (const playerController* ship = usable(parts().ship))
            target = world().system<BossPilot>().safe(world(), ship->transform().position(),
                                                      ship->boundary, target);
        touch(target);
    } else
        lift();
}

void AutoplayPilot::pressReady() {
    if (GameReady* ready = usable(parts().ready))
        if (eng::GameObject* panel = ready->readyPanel.get(); panel && panel->activeInHierarchy())
            if (auto* go = panel->getComponentInChildren<eng::Button>())
                tap(*go);
}

bool AutoplayPilot::chooseTarget(eng::Vec3& target) {
    const playerController* ship = usable(parts().ship);
    if (ship == nullptr || !runState(world()).isEnabledBool)
        return false;
    if (const auto* health = ship->getComponent<PlayerHealth>(); health && health->isDead)
        return false;
    const Boundary& box = ship->boundary;
    const eng::Vec3 at = ship->transform().position();
    target = {at.x, at.y, box.zMin + kCruiseFromBottom};

    // A boss is too big and too quick for the lane dodge: it is fled and fought on its own.
    BossPilot& bosses = world().system<BossPilot>();
    if (bosses.escape(world(), at, box, target))
        return true;

    // Dodge first: steer away from the rammers in the ship's lane.
    float threatX = 0.0f;
    int threats = 0;
    bot_sight::forEachTagged(
        world(), content::Layer::Enemy, "Enemies", [&](eng::GameObject& enemy) {
            const DamageByCollision* rammer = enemy.getComponent<DamageByCollision>();
            if (rammer == nullptr || !rammer->enabled())
                return;
            const eng::Vec3 p = rammer->transform().position();
            const float dz = p.z - at.z;
            if (dz < -kDangerBehind || dz > kDangerAhead || std::abs(p.x - at.x) > kDangerLane)
                return;
            threatX += p.x;
            ++threats;
        });
    // Enemy fire, as a player reads it: where each shot will pass the ship's height, if it comes
    // this way within the look-ahead.
    bot_sight::forEachTagged(world(), content::Layer::EnemyShot, content::enemies::kEnemyShotTag,
                             [&](eng::GameObject& shot) {
                                 const eng::Vec3 p = shot.transform().position();
                                 const eng::Rigidbody* body = shot.getComponent<eng::Rigidbody>();
                                 const eng::Vec3 v = body != nullptr ? body->velocity : eng::Vec3{};
                                 const eng::Vec3 rel = p - at;
                                 const float speed2 = v.x * v.x + v.z * v.z;
                                 // The time of its closest approach, now if it stands still or
                                 // flies away.
                                 const float t =
                                     speed2 > 0.0f
                                         ? std::clamp(-(rel.x * v.x + rel.z * v.z) / speed2, 0.0f,
                                                      kShotLookAhead)
                                         : 0.0f;
                                 const float cx = rel.x + v.x * t, cz = rel.z + v.z * t;
                                 if (std::abs(cx) > kShotLane || std::abs(cz) > kShotLane)
                                     return;
                                 threatX += at.x + cx;
                                 ++threats;
                             });
    if (threats > 0) {
        threatX /= static_cast<float>(threats);
        float side = at.x >= threatX ? 1.0f : -1.0f;
        // Near a wall, dodge the other way.
        if (at.x + side * kDodgeStep > box.xMax || at.x + side * kDodgeStep < box.xMin)
            side = -side;
        target.x = at.x + side * kDodgeStep;
        return true;
    }

    // A pickup within reach, ahead or beside, is taken first.
    if (const PowerUp* drops = usable(parts().drops))
        for (const eng::Ref<eng::GameObject>& ref : drops->liveDrops()) {
            const eng::GameObject* pickup = ref.get();
            if (pickup == nullptr || pickup->destroyPending())
                continue;
            const eng::Vec3 p = pickup->transform().position();
            if (p.z < at.z - kDangerBehind || eng::Vec3::distance(p, at) > kPickupReach)
                continue;
            target.x = p.x;
            target.z = std::max(box.zMin, std::min(p.z, box.zMax));
            return true;
        }

    // A stone close by is worth the detour.
    bool stone = false;
    bot_sight::forEachTagged(world(), content::Layer::Stone, "Collectible",
                             [&](eng::GameObject& s) {
                                 const eng::Vec3 p = s.transform().position();
                                 if (!stone && eng::Vec3::distance(p, at) < kStoneReach) {
                                     target.x = p.x;
                                     target.z = std::max(box.zMin, std::min(p.z, box.zMax));
                                     stone = true;
                                 }
                             });
    if (stone)
        return true;

    if (bosses.attack(world(), at, box, target))
        return true;

    // Otherwise line up under the enemy that will come down first.
    float best = std::numeric_limits<float>::max();
    bot_sight::forEachTagged(world(), content::Layer::Enemy, "Enemies",
                             [&](eng::GameObject& enemy) {
                                 const eng::Vec3 p = enemy.transform().position();
                                 if (p.z < at.z + kDangerBehind || p.z > box.zMax + 8.0f)
                                     return;
                                 const float score = std::abs(p.x - at.x) + 0.3f * (p.z - at.z);
                                 if (score < best) {
                                     best = score;
                                     target.x = p.x;
                                 }
                             });
    return true;
}

void AutoplayPilot::spendWhenCrowded() {
    const double now = world().time().time;
    if (!runState(world()).isEnabledBool || now < nextSpend_)
        return;
    nextSpend_ = now + kCrowdLookPause;
    const ObjectiveManager* live = usable(parts().objective);
    if (live == nullptr || live->enemyCount < kCrowd)
        return;
    const PlayerPowerUp* charges = usable(parts().charges);
    if (charges == nullptr || charges->ammo() <= 0)
        return;
    if (const auto* health = charges->getComponent<PlayerHealth>(); health && health->isDead)
        return;
    // The same tap a finger gives the button.
    if (eng::GameObject* holder = charges->m_PowerUpButton.get())
        if (auto* button = holder->getComponent<eng::Button>();
            button && button->interactable && tap(*button))
            nextSpend_ = now + kSpendPause;
}

bool AutoplayPilot::tap(const eng::Widget& widget) {
    if (tapFrames_ > 0)
        return false;
    const std::optional<eng::Vec2> at = app::TapTargets(world()).point(widget);
    if (!at)
        return false;
    tapAt_ = app::referenceToScreen(world(), *at);
    world().pointers().fingerDown(kBotDevice, kTapFinger, tapAt_);
    tapFrames_ = kTapRest + 1;
    return true;
}

void AutoplayPilot::touch(eng::Vec3 worldPoint) {
    const eng::Camera* camera = eng::Camera::main(world());
    if (camera == nullptr)
        return;
    const eng::Vec3 s = camera->worldToScreenPoint(worldPoint);
    last_ = {s.x, s.y};
    eng::PointerTracker& pointers = world().pointers();
    // A down for a finger already down does nothing; after a cancel (the window lost focus)
    // it puts the finger back.
    pointers.fingerDown(kBotDevice, kBotFinger, last_);
    pointers.fingerMove(kBotDevice, kBotFinger, last_);
}

void AutoplayPilot::lift() {
    // Nothing when the finger is not down.
    world().pointers().fingerUp(kBotDevice, kBotFinger, last_);
}
