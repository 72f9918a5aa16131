#include "app/boss_pilot.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/boss_life.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "player/player_controller.hpp"

namespace {
// The ship's own size and the room the bot keeps on top of a boss's reach.
constexpr float kShipRadius = 0.7f;
constexpr float kMargin = 1.2f;
// How far ahead the bot reads a boss's rush.
constexpr float kLookAhead = 0.7f;
// Below a boss, the bot keeps this much more between its nose and the boss's reach.
constexpr float kStandOff = 3.0f;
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
    for (BossLife* boss : world.findObjectsOfType<BossLife>()) {
        const eng::Vec3 at = boss->transform().position();
        auto it = std::find_if(seen_.begin(), seen_.end(),
                               [boss](const Seen& s) { return s.boss.get() == boss; });
        if (it == seen_.end()) {
            seen_.push_back({boss, at, {}, reachOf(boss->gameObject()), clock.frameCount});
            continue;
        }
        if (clock.deltaTime > 0.0f)
            it->velocity = (at - it->last) / clock.deltaTime;
        it->last = at;
        it->frame = clock.frameCount;
    }
    std::erase_if(seen_, [&](const Seen& s) { return s.frame != clock.frameCount; });
    return seen_;
}

bool BossPilot::escape(eng::World& world, eng::Vec3 ship, const Boundary& box, eng::Vec3& target) {
    for (const Seen& s : look(world)) {
        const float clear = s.reach + kShipRadius + kMargin;
        const eng::Vec3 ahead = s.last + s.velocity * kLookAhead;
        const eng::Vec3 near = nearestOnSegment(s.last, ahead, ship);
        eng::Vec3 away = flat(ship - near);
        if (away.magnitude() >= clear)
            continue;
        // Straight away from its path; sideways to its rush when there is no better way.
        if (away.magnitude() < 0.1f)
            away = flat(eng::Vec3{-s.velocity.z, 0, s.velocity.x});
        if (away.magnitude() < 0.1f)
            away = {ship.x >= 0 ? -1.0f : 1.0f, 0, 0};
        away = away.normalized();
        const eng::Vec3 side{-away.z, 0, away.x};
        float best = -1.0f;
        for (const eng::Vec3 dir :
             {away, (away + side).normalized(), (away - side).normalized(), side, side * -1.0f}) {
            const eng::Vec3 to = clamped(near + dir * (clear + kMargin), box);
            // The way that ends farthest from the rush wins.
            const float room = flat(to - nearestOnSegment(s.last, ahead, to)).magnitude();
            if (room > best) {
                best = room;
                target = {to.x, ship.y, to.z};
            }
        }
        return true;
    }
    return false;
}

bool BossPilot::attack(eng::World& world, eng::Vec3 ship, const Boundary& box, eng::Vec3& target) {
    const std::vector<Seen>& bosses = look(world);
    if (bosses.empty())
        return false;
    const Seen& s = bosses.front();
    const float under = s.last.z - (s.reach + kShipRadius + kStandOff);
    if (under >= box.zMin) {
        // Below it, on its line, no closer than the stand-off and no higher than the cruise.
        target = {std::clamp(s.last.x, box.xMin, box.xMax), ship.y,
                  std::min(under, box.zMin + kCruiseFromBottom)};
        return true;
    }
    // Too low to get under: wait high, off its line, for it to rush up.
    const float side = ship.x >= s.last.x ? 1.0f : -1.0f;
    const float off = s.reach + kShipRadius + kMargin + 1.0f;
    float x = s.last.x + side * off;
    if (x > box.xMax || x < box.xMin)
        x = s.last.x - side * off;
    target = clamped({x, ship.y, box.zMax - 2.0f}, box);
    return true;
}
