#include "content/drop_templates.hpp"

#include <memory>
#include <string>

#include "audio/audio_dida_hit.hpp"
#include "content/audio_assets.hpp"
#include "content/models/stone_model.hpp"
#include "interface/calm_flash.hpp"
#include "outcome/ruvuruzav_motion.hpp"
#include "outcome/score.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"

namespace content {
namespace {

using eng::Color;
using eng::ParticleSystem;

// One emitter of an effect on a child of `parent`; it plays once unless told otherwise.
ParticleSystem& emitter(eng::World& world, eng::GameObject& parent, const char* name) {
    eng::GameObject& o = world.createObject(name, &parent.transform());
    auto& p = o.addComponent<ParticleSystem>();
    o.addComponent<CalmFlash>();
    p.looping = false;
    p.rateOverTime = 0;
    p.startDelay = 0;
    return p;
}

void burstOf(ParticleSystem& p, int count, float duration) {
    p.duration = duration;
    p.bursts = {{0.0f, count}};
    p.maxParticles = count;
}

// Everything here has died out before the copy is removed, a second after the kill.
eng::GameObject& buildExplosion(eng::World& world) {
    eng::GameObject& fx = world.createObject(std::string(kExplosionTemplate));

    // The flash: a white-hot bloom over the wreck, there and gone in a fifth of a second.
    ParticleSystem& flash = emitter(world, fx, "Flash");
    burstOf(flash, 2, 0.25f);
    flash.shape = ParticleSystem::Shape::Sphere;
    flash.shapeRadius = 0.05f;
    flash.startSpeed = 0.0f;
    flash.startLifetime = {0.18f, 0.24f};
    flash.startSize = {7.0f, 8.0f};
    flash.startColor = {1.4f, 1.25f, 1.0f, 1};
    flash.colorOverLifetimeEnd = {1.0f, 0.5f, 0.2f, 0};
    flash.sizeOverLifetimeStart = 0.6f;
    flash.sizeOverLifetimeEnd = 1.3f;

    // The fireball: orange puffs swelling and cooling to red.
    ParticleSystem& fire = emitter(world, fx, "Fireball");
    burstOf(fire, 14, 0.75f);
    fire.shape = ParticleSystem::Shape::Sphere;
    fire.shapeRadius = 0.4f;
    fire.startSpeed = {1.0f, 3.0f};
    fire.drag = 2.5f;
    fire.startLifetime = {0.45f, 0.7f};
    fire.startSize = {1.8f, 2.8f};
    fire.startColor = {1.3f, 0.75f, 0.25f, 1};
    fire.colorVariance = 0.3f;
    fire.colorOverLifetimeEnd = {0.8f, 0.15f, 0.05f, 0};
    fire.sizeOverLifetimeStart = 0.5f;
    fire.sizeOverLifetimeEnd = 1.5f;
    fire.simulationSpace = ParticleSystem::Space::World;

    // The sparks: a fan flung out across the flight plane, where the camera above sees it
    // whole; the cone's axis points up at the camera.
    ParticleSystem& sparks = emitter(world, fx, "Sparks");
    sparks.transform().localRotation = eng::Quat::euler(-90, 0, 0);
    burstOf(sparks, 48, 0.9f);
    sparks.shape = ParticleSystem::Shape::Cone;
    sparks.shapeAngle = 90.0f;
    sparks.shapeRadius = 0.0f;
    sparks.startSpeed = {7.0f, 16.0f};
    sparks.drag = 2.5f;
    sparks.startLifetime = {0.4f, 0.85f};
    sparks.startSize = {0.7f, 1.0f};
    sparks.startColor = {2.0f, 1.4f, 0.6f, 1};
    sparks.colorVariance = 0.2f;
    sparks.colorOverLifetimeEnd = {1.0f, 0.35f, 0.1f, 0};
    sparks.sizeOverLifetimeEnd = 0.4f;
    sparks.simulationSpace = ParticleSystem::Space::World;

    // The bang: the hit sound on the enemy ends with it, so the kill needs a sound of its own.
    auto& sound = fx.addComponent<eng::AudioSource>();
    sound.outputGroup = "Effects";
    sound.clip = clip("Explosion");
    sound.volume = 0.55f;
    sound.playOnAwake = true;
    return fx;
}

eng::GameObject& buildStone(eng::World& world, const std::shared_ptr<eng::Mesh>& gem) {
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
    stone.addComponent<eng::MeshRenderer>(gem, models::stoneMaterial());

    const Color gold = models::kStoneGold;
    // A faint halo: a few overlapping glows, each fading as the next comes; stones bunched
    // together glow the brighter.
    ParticleSystem& halo = emitter(world, stone, "Glow");
    halo.looping = true;
    halo.duration = 1.0f;
    halo.rateOverTime = 6.0f;
    halo.shape = ParticleSystem::Shape::Sphere;
    halo.shapeRadius = 0.0f;
    halo.startSpeed = 0.0f;
    halo.startLifetime = 0.6f;
    halo.startSize = 2.2f;
    halo.startColor = {gold.r, gold.g * 0.8f, gold.b, 0.3f};
    halo.colorOverLifetimeEnd = {1, 1, 1, 0};
    halo.sizeOverLifetimeStart = 0.8f;
    halo.sizeOverLifetimeEnd = 1.1f;
    halo.maxParticles = 6;
    halo.emit(2); // glowing from its first frame

    // A short comet tail as it flies to the ship.
    ParticleSystem& trail = emitter(world, stone, "Trail");
    trail.looping = true;
    trail.duration = 1.0f;
    trail.rateOverTime = 28.0f;
    trail.shape = ParticleSystem::Shape::Sphere;
    trail.shapeRadius = 0.12f;
    trail.startSpeed = {0.0f, 0.3f};
    trail.startLifetime = {0.2f, 0.35f};
    trail.startSize = {0.35f, 0.5f};
    trail.startColor = {1.0f, 0.75f, 0.3f, 0.9f};
    trail.colorOverLifetimeEnd = {1.0f, 0.45f, 0.1f, 0};
    trail.sizeOverLifetimeEnd = 0.3f;
    trail.simulationSpace = ParticleSystem::Space::World;
    trail.maxParticles = 16;
    return stone;
}

} // namespace

void registerDropTemplates(eng::World& world) {
    eng::TemplateLibrary& library = world.templates();
    library.add({std::string(kExplosionTemplate), buildExplosion});
    // The gem is made once and shared by every stone.
    library.add({std::string(kStoneTemplate),
                 [gem = std::make_shared<eng::Mesh>(models::stoneGem())](
                     eng::World& w) -> eng::GameObject& { return buildStone(w, gem); }});
}

std::vector<eng::ClipRef> enemyHitClips() {
    return {clip("EnemyHit1"), clip("EnemyHit2"), clip("EnemyHit3")};
}

void setEnemyHitClips(RecycledClips& list) {
    list = {clip("EnemyHit1"), clip("EnemyHit2"), clip("EnemyHit3")};
}

} // namespace content
