/*
 * Fills a running level with a crowd of enemies, shots and stones at scattered places. Every
 * object goes through one helper that finds its template, places it and may set its speed, while a
 * single random generator supplies the positions in turn.
 */
#include "content/heaviest_moment.hpp"

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "content/drop_templates.hpp"
#include "content/player_kit.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/player_controller.hpp"

namespace content {
namespace {

// Kinds from the roster: flyers and the three that shoot.
constexpr std::array kEnemyKinds{"DidaScout",  "DidaRaider",  "DidaWarden",
                                 "DidaGunner", "DidaFrigate", "DidaPulsar"};
// Stepped through by enemy and shot number together: with two shots each, enemy 0 gets canon and
// gun, enemy 1 gun and pulse, enemy 2 pulse and canon.
constexpr std::array kEnemyShots{"EnemyShotCanon", "EnemyShotGun", "EnemyShotPulse"};

} // namespace

void fillHeaviestMoment(eng::World& world, const MomentCounts& n) {
    // The ship's shots are not in the library (its weapon keeps its own copy).
    const eng::Template playerBullet = playerTemplate(kPlayerBullet);
    // The fixed seed repeats the same layout on each run, which keeps measurements comparable.
    // Adding or removing a draw moves everything placed after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-9, 9), lower(-12, 0), upper(2, 12), unit(0, 1),
        stream(-8, -1);
    const float y = playerController::kFlightHeight;
    auto make = [&](std::string_view name, eng::Vec3 at, eng::Quat facing, eng::Vec3 velocity) {
        const eng::Template* t =
            name == kPlayerBullet ? &playerBullet : world.templates().find(name);
        // A missing template costs only its own object, with one warning per copy. The position
        // was drawn before the call, so the others stay where they would have been.
        if (t == nullptr || !*t) {
            eng::log::warning("heaviest moment: no template " + std::string(name));
            return;
        }
        eng::GameObject& o = world.instantiate(*t, at, facing);
        // A zero velocity means "leave it alone": enemies and stones keep whatever motion their
        // templates gave them.
        if (velocity != eng::Vec3::zero())
            if (auto* body = o.getComponent<eng::Rigidbody>())
                body->velocity = velocity;
    };
    const eng::Quat up = eng::Quat::identity(), down = eng::Quat::euler(0, 180, 0);
    for (int i = 0; i < n.enemies; ++i) {
        const eng::Vec3 at{x(rng), y, stream(rng)};
        make(kEnemyKinds[static_cast<std::size_t>(i) % kEnemyKinds.size()], at, down, {});
        for (int s = 0; s < n.enemyShotsEach; ++s)
            make(kEnemyShots[static_cast<std::size_t>(i + s) % kEnemyShots.size()],
                 {x(rng), y, lower(rng) + 6}, down, {0, 0, -8});
    }
    // Speeds run from 14 to 18 up the screen, so the stream doesn't move as one rigid block.
    for (int i = 0; i < n.playerShots; ++i)
        make(kPlayerBullet, {x(rng), y, lower(rng)}, up, {0, 0, 14 + 4 * unit(rng)});
    for (int i = 0; i < n.stones; ++i)
        make(kStoneTemplate, {x(rng), y, upper(rng) - 4 * unit(rng)}, up, {});
}

} // namespace content
