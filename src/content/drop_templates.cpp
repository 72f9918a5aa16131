#include "content/drop_templates.hpp"

#include <string>

#include "content/audio_assets.hpp"
#include "outcome/ruvuruzav_motion.hpp"
#include "outcome/score.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace content {
namespace {

eng::GameObject& buildExplosion(eng::World& world) {
    return world.createObject(std::string(kExplosionTemplate));
}

eng::GameObject& buildStone(eng::World& world) {
    eng::GameObject& stone = world.createObject(std::string(kStoneTemplate));
    stone.setTag("Collectible");
    // A body of its own, so the escape boundary, which has none, can remove a stray stone.
    stone.addComponent<eng::Rigidbody>();
    auto& pickup = stone.addComponent<eng::SphereCollider>();
    pickup.radius = 0.3f;
    pickup.isTrigger = true;
    stone.addComponent<RuvuruzavMagnetism>().speed = kStoneFlightSpeed;
    auto& spin = stone.addComponent<RuvuruzavRotation>();
    spin.speed = kStoneSpinSpeed;
    spin.vectorX = 1;
    spin.vectorY = 1;
    stone.addComponent<ScoreCollect>().aValue = kStoneValue;
    return stone;
}

} // namespace

void registerDropTemplates(eng::World& world) {
    eng::TemplateLibrary& library = world.templates();
    library.add({std::string(kExplosionTemplate), buildExplosion});
    library.add({std::string(kStoneTemplate), buildStone});
}

std::vector<eng::ClipRef> enemyHitClips() {
    return {clip("EnemyHit1"), clip("EnemyHit2"), clip("EnemyHit3")};
}

} // namespace content
