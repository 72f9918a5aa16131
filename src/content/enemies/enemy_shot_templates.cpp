#include "content/enemies/enemy_shot_templates.hpp"

#include <memory>

#include "content/models/enemy_shot_models.hpp"
#include "enemies/dida_bullet.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/store/preference_store.hpp"
#include "run/store_keys.hpp"

namespace content::enemies {
namespace {

using eng::Color;
using eng::ParticleSystem;

struct ShotLook {
    std::string name;
    std::shared_ptr<eng::Mesh> mesh;     // shared by every copy
    std::shared_ptr<eng::Mesh> contrast; // the high-contrast diamond, shared too
    Color color;
    float radius;   // of the trigger volume
    float glowSize; // across the halo, world units
    float trailSize;
};

// Makes a child of the shot with the settings both emitters share; rate, size, life and colour are
// left to the caller.
ParticleSystem& emitter(eng::World& world, eng::GameObject& parent, const char* name) {
    eng::GameObject& o = world.createObject(name, &parent.transform());
    auto& p = o.addComponent<ParticleSystem>();
    p.looping = true;
    p.duration = 1.0f;
    p.shape = ParticleSystem::Shape::Sphere;
    return p;
}

eng::GameObject& buildShot(eng::World& world, const ShotLook& look) {
    eng::GameObject& shot = world.createObject(look.name);
    shot.setTag(std::string(kEnemyShotTag));
    shot.addComponent<eng::Rigidbody>();
    auto& volume = shot.addComponent<eng::SphereCollider>();
    volume.radius = look.radius;
    volume.isTrigger = true;
    shot.addComponent<DidaBullet>();
    // The player's choice, read as each shot is made, so a change shows at the next shot.
    if (keys::readInt(world.store(), keys::highContrastShots) == 1)
        shot.addComponent<eng::MeshRenderer>(look.contrast,
                                             models::enemyShotContrastMaterial(look.color));
    else
        shot.addComponent<eng::MeshRenderer>(look.mesh, models::enemyShotMaterial(look.color));

    const Color c = look.color;
    // A wide soft halo of the shot's colour that goes with it, lit from its first frame. Few
    // dots overlap, and they are thin in green and blue, so the middle stays red, not white.
    ParticleSystem& halo = emitter(world, shot, "Glow");
    halo.rateOverTime = 8.0f;
    halo.shapeRadius = 0.0f;
    halo.startSpeed = 0.0f;
    halo.startLifetime = 0.45f;
    halo.startSize = look.glowSize;
    halo.startColor = {c.r, c.g * 0.5f, c.b * 0.7f, 0.85f};
    halo.colorOverLifetimeEnd = {1, 1, 1, 0};
    halo.sizeOverLifetimeStart = 0.85f;
    halo.sizeOverLifetimeEnd = 1.15f;
    halo.maxParticles = 4;
    halo.emit(2);

    // A short hot tail left behind in the world, cooling to a deep red.
    ParticleSystem& trail = emitter(world, shot, "Trail");
    trail.rateOverTime = 45.0f;
    trail.shapeRadius = look.radius * 0.3f;
    trail.startSpeed = {0.0f, 0.2f};
    trail.startLifetime = {0.18f, 0.3f};
    trail.startSize = {look.trailSize * 0.75f, look.trailSize};
    trail.startColor = {1.2f, c.g * 0.6f, c.b * 0.8f, 1.0f};
    trail.colorOverLifetimeEnd = {0.6f, 0.05f, 0.2f, 0};
    trail.sizeOverLifetimeEnd = 0.35f;
    trail.simulationSpace = ParticleSystem::Space::World;
    trail.maxParticles = 14;
    return shot;
}

// Pale, whatever the shot's colour: its outline and glow keep the colour.
std::shared_ptr<eng::Mesh> diamond(float radius, Color) {
    return std::make_shared<eng::Mesh>(models::enemyShotDiamond(radius, {1.0f, 0.95f, 0.6f, 1}));
}

std::shared_ptr<const ShotLook> lookOf(std::string_view style) {
    // Made once, so every kind and copy shares the meshes.
    static const std::shared_ptr<const ShotLook> canon = std::make_shared<const ShotLook>(ShotLook{
        "EnemyShotCanon",
        std::make_shared<eng::Mesh>(models::enemyShotOrb(0.3f, models::kCanonShotColor)),
        diamond(0.5f, models::kCanonShotColor), models::kCanonShotColor, 0.32f, 3.0f, 0.8f});
    static const std::shared_ptr<const ShotLook> gun = std::make_shared<const ShotLook>(ShotLook{
        "EnemyShotGun",
        std::make_shared<eng::Mesh>(models::enemyShotDart(0.75f, 0.15f, models::kGunShotColor)),
        diamond(0.4f, models::kGunShotColor), models::kGunShotColor, 0.22f, 2.0f, 0.6f});
    static const std::shared_ptr<const ShotLook> pulse = std::make_shared<const ShotLook>(ShotLook{
        "EnemyShotPulse",
        std::make_shared<eng::Mesh>(models::enemyShotOrb(0.2f, models::kPulseShotColor, 0)),
        diamond(0.4f, models::kPulseShotColor), models::kPulseShotColor, 0.22f, 2.0f, 0.6f});
    if (style == "canon")
        return canon;
    if (style == "gun")
        return gun;
    if (style == "pulse")
        return pulse;
    return nullptr;
}

} // namespace

eng::Template enemyShotTemplate(std::string_view style) {
    std::shared_ptr<const ShotLook> look = lookOf(style);
    if (!look)
        return {};
    // The captured pointer keeps the look alive for as long as the template exists.
    return {look->name, [look](eng::World& w) -> eng::GameObject& { return buildShot(w, *look); }};
}

// Must name the same styles as lookOf: a name that is only here would register an empty template.
// The weapon blocks check their "projectile" field against this list too.
const std::vector<std::string>& enemyShotStyles() {
    static const std::vector<std::string> styles = {"canon", "gun", "pulse"};
    return styles;
}

void registerEnemyShotTemplates(eng::World& world) {
    for (const std::string& style : enemyShotStyles())
        world.templates().add(enemyShotTemplate(style));
}

} // namespace content::enemies
