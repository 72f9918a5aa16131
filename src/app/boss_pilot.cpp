#include "app/boss_pilot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/bot_sight.hpp"
#include "enemies/boss_life.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "player/player_controller.hpp"

namespace {
// The ship's own size and the room the bot keeps on top of a boss's reach.
constexpr float kShipRadius = 0.7f;
constexpr float kMargin = 1.2f;
// How far ahead the bot reads a boss's rush.
constexpr float kLookAhead = 1.5f;
// Below a boss, the bot keeps this much more between its nose and the boss's reach.
constexpr float kStandOff = 3.0f;
// A boss faster than this (units per second) is rushing somewhere.
constexpr float kRushSpeed = 6.0f;
// Ways the bot weighs around a boss, and the points it checks along each.
constexpr int kEscapeWays = 16;
constexpr int kWaySamples = 8;
// Under a boss the bot weaves this far either side of its line, once every period (seconds).
constexpr float kWeave = 2.2f;
constexpr double kWeavePeriod = 2.4;
constexpr double kPi = 3.14159265358979;
// How far above a boss that sits low the bot waits for its rush.
constexpr float kLureHeight = 12.0f;
// Where the bot cruises, as its lane dodge does.
constexpr float kCruiseFromBottom = 3.0f;

eng::Vec3 flat(eng::Vec3 v) {
    return {v.x, 0, v.z};
}

// The farthest any of the boss's colliders reaches from its centre, across the flight plane.
float reachOf(eng::GameObject& boss) {
    const eng::Vec3 c = boss.transform().position();
    float reach = 0.0f;
    for (const eng::Collider* col : boss.getComponentsInChildren<eng::Collider>()) {
        const eng::Aabb b = col->bounds();
        for (const float x : {b.min().x, b.max().x})
            for (const float z : {b.min().z, b.max().z})
                reach = std::max(reach, flat(eng::Vec3{x, 0, z} - c).magnitude());
    }
    return reach;
}

eng::Vec3 clamped(eng::Vec3 p, const Boundary& box) {
    return {std::clamp(p.x, box.xMin, box.xMax), p.y, std::clamp(p.z, box.zMin, box.zMax)};
}

// The point of the segment a-b nearest to p, across the flight plane.
eng::Vec3 nearestOnSegment(eng::Vec3 a, eng::Vec3 b, eng::Vec3 p) {
    const eng::Vec3 ab = flat(b - a);
    const float len2 = ab.sqrMagnitude();
    if (len2 <= 1e-8f)
        return a;
    const float t = std::clamp(eng::Vec3::dot(flat(p - a), ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}
} // namespace

const std::vector<BossPilot::Seen>& BossPilot::look(eng::World& world) {
    const eng::Clock& clock = world.time();
    if (lookedAt_ == clock.frameCount)
        return seen_;
    lookedAt_ = clock.frameCount;
    std::erase_if(seen_, [](const Seen& s) { return !s.boss; });
    // A boss is an enemy with a life bar.
    bot_sight::forEachTagged(world, content::Layer::Enemy, "Enemies", [&](eng::GameObject& enemy) {
        BossLife* boss = enemy.getComponent<BossLife>();
        if (boss == nullptr || !boss->enabled())
            return;
        const eng::Vec3 at = boss->transform().position();
        auto it = std::find_if(seen_.begin(), seen_.end(),
                               [boss](const Seen& s) { return s.boss.get() == boss; });
        if (it == seen_.end()) {
            seen_.push_back({boss, at, {}, reachOf(boss->gameObject()), clock.frameCount});
            return;
        }
        if (clock.deltaTime > 0.0f)
            it->velocity = (at - it->last) / clock.deltaTime;
        it->last = at;
        it->frame = clock.frameCount;
    });
    std::erase_if(seen_, [&](const Seen& s) { return s.frame != clock.frameCount; });
    return seen_;
}

float BossPilot::clearance(eng::Vec3 point) const {
    float least = std::numeric_limits<float>::max();
    for (const Seen& s : seen_) {
        const eng::Vec3 ahead = s.last + s.velocity * kLookAhead;
        const float d = flat(point - nearestOnSegment(s.last, ahead, point)).magnitude();
        least = std::min(least, d - (s.reach + kShipRadius + kMargin));
    }
    return least;
}

float BossPilot::wayClearance(eng::Vec3 from, eng::Vec3 to) const {
    float least = std::numeric_limits<float>::max();
    for (int i = 0; i <= kWaySamples; ++i)
        least = std::min(least,
                         clearance(eng::Vec3::lerp(from, to, static_cast<float>(i) / kWaySamples)));
    return least;
}

eng::Vec3 BossPilot::safe(eng::World& world, eng::Vec3 ship, const Boundary& box,
                          eng::Vec3 wanted) {
    if (look(world).empty())
        return wanted;
    wanted = clamped(wanted, box);
    if (wayClearance(ship, wanted) >= 0.0f)
        return wanted;
    // Out of reach, the bot takes the step that brings it nearest to where it wanted to go
    // without entering any reach on the way (or holds); within reach, the step that takes it
    // farthest out.
    const float here = clearance(ship);
    eng::Vec3 best = ship;
    float bestScore = here >= 0.0f ? -eng::Vec3::distance(flat(ship), flat(wanted))
                                   : -std::numeric_limits<float>::max();
    for (int i = 0; i < kEscapeWays; ++i) {
        const double a = 2.0 * kPi * i / kEscapeWays;
        const eng::Vec3 dir{static_cast<float>(std::cos(a)), 0, static_cast<float>(std::sin(a))};
        for (const float length : {2.5f, 5.0f, 8.0f}) {
            const eng::Vec3 to = clamped(ship + dir * length, box);
            float score = 0.0f;
            if (here >= 0.0f) {
                if (wayClearance(ship, to) < 0.0f)
                    continue;
                score = -eng::Vec3::distance(flat(to), flat(wanted));
            } else {
                score = clearance(to);
            }
            if (score > bestScore) {
                bestScore = score;
                best = to;
            }
        }
    }
    return {best.x, ship.y, best.z};
}

bool BossPilot::escape(eng::World& world, eng::Vec3 ship, const Boundary& box, eng::Vec3& target) {
    if (look(world).empty())
        return false;
    if (clearance(ship) < 0.0f) {
        target = safe(world, ship, box, ship);
        return true;
    }
    // Out of its way while it rushes: nothing else (a stone, a pickup) draws the ship in.
    for (const Seen& s : seen_)
        if (flat(s.velocity).magnitude() > kRushSpeed) {
            target = ship;
            return true;
        }
    return false;
}

bool BossPilot::attack(eng::World& world, eng::Vec3 ship, const Boundary& box, eng::Vec3& target) {
    const std::vector<Seen>& bosses = look(world);
    if (bosses.empty())
        return false;
    const Seen& s = bosses.front();
    // Always on the move, from side to side, so shots aimed at where it was fly past.
    const float weave =
        kWeave * static_cast<float>(std::sin(world.time().time * 2.0 * kPi / kWeavePeriod));
    const float under = s.last.z - (s.reach + kShipRadius + kStandOff);
    if (under >= box.zMin) {
        // Below it, on its line, no closer than the stand-off and no higher than the cruise.
        target = {std::clamp(s.last.x + weave, box.xMin, box.xMax), ship.y,
                  std::min(under, box.zMin + kCruiseFromBottom)};
        return true;
    }
    // Too low to get under: wait above it, off its line, for it to rush up.
    const float side = ship.x >= s.last.x ? 1.0f : -1.0f;
    const float off = s.reach + kShipRadius + kMargin + kWeave;
    // On its own side of the boss, against the wall if need be: crossing over would pass it.
    float x = std::clamp(s.last.x + side * off, box.xMin, box.xMax);
    if (std::abs(x - s.last.x) < s.reach + kShipRadius + kMargin)
        x = std::clamp(s.last.x - side * off, box.xMin, box.xMax);
    target = clamped({x + weave, ship.y, std::min(box.zMax - 2.0f, s.last.z + kLureHeight)}, box);
    return true;
}
