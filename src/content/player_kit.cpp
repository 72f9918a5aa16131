/*
 * Builds the player's ship, its weapons and what they fire, and the camera that looks down on the
 * flight. Shots and effects are templates: playerTemplate makes the mesh and any nested effect
 * once, and the builder it returns assembles a fresh object for each copy. buildPlayer puts the
 * body, health and steering on one object, hangs the five models under it, then mounts every
 * weapon whichever ship is chosen, recording the mounts in a BulletSpawnerReference. The models
 * must come before the mounts, as some guns hang on a particular model.
 */
#include "content/player_kit.hpp"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "audio/audio_player_hit.hpp"
#include "content/audio_assets.hpp"
#include "content/models/ship_models.hpp"
#include "content/models/shot_models.hpp"
#include "content/pickup_templates.hpp"
#include "content/scene_kit.hpp"
#include "flow/level_initialization.hpp"
#include "interface/calm_flash.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/mesh_shapes.hpp"
#include "platform/render/particle_system.hpp"
#include "player/auto_fire_weapon.hpp"
#include "player/bullet_spawner_reference.hpp"
#include "player/player_health.hpp"
#include "player/player_projectiles.hpp"

namespace content {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;
using eng::World;

constexpr float kShipRadius = 0.7f;
// What a shield swallows: the shots the ship fires, not its blasts or power-up walls.
constexpr const char* kPlayerShotTag = "Bullet";

// Takes the mesh by value and moves it into shared ownership; the template's builder then keeps it
// alive for all its copies.
std::shared_ptr<eng::Mesh> shared(eng::Mesh mesh) {
    return std::make_shared<eng::Mesh>(std::move(mesh));
}

// Gives `o` its visible body, lit by 80 percent of its own colour with creases at full strength.
// This is the step that adds the renderer, so anything that changes the look has to run after it.
eng::MeshRenderer& glow(GameObject& o, std::shared_ptr<eng::Mesh> mesh, Color color) {
    eng::Material m;
    m.color = color;
    m.emissionColor = {color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 1};
    m.edgeColor = color;
    return o.addComponent<eng::MeshRenderer>(std::move(mesh), m);
}

// A moving shot: a body the physics moves and a trigger volume.
template <class Shape> Shape& shotBody(GameObject& o) {
    o.addComponent<eng::Rigidbody>();
    auto& shape = o.addComponent<Shape>();
    shape.isTrigger = true;
    return shape;
}

// A one-off spray of light, gone after `lifetime` seconds.
eng::ParticleSystem& burst(GameObject& o, int count, float speed, float lifetime, float size,
                           Color color) {
    auto& p = o.addComponent<eng::ParticleSystem>();
    o.addComponent<CalmFlash>();
    p.looping = false;
    p.duration = lifetime;
    p.rateOverTime = 0;
    // All particles leave at time 0, as the steady rate is zero.
    p.bursts = {{0.0f, count}};
    p.shape = eng::ParticleSystem::Shape::Sphere;
    p.shapeRadius = 0.2f;
    // Speed, life and size each vary between 60 and 100 percent of the given value, so the spray
    // has depth instead of being an even shell. A speed of 9 gives 5.4 to 9.
    p.startSpeed = {speed * 0.6f, speed};
    p.startLifetime = {lifetime * 0.6f, lifetime};
    p.startSize = {size * 0.6f, size};
    p.startColor = color;
    p.colorVariance = 0.25f;
    p.drag = 2.0f;
    p.colorOverLifetimeEnd = {1, 1, 1, 0};
    p.sizeOverLifetimeEnd = 0.3f;
    // The cap equals the burst, so no particle is dropped and no room is kept for more.
    p.maxParticles = count;
    return p;
}

// Serves both the straight gun and the arc, which differ only in mesh, name, radius and colour.
// `radius` is the trigger's, not the mesh's: the straight bullet is 0.12 thick but hits within
// 0.3, which makes aiming more forgiving.
GameObject& buildBullet(World& world, std::shared_ptr<eng::Mesh> mesh, std::string_view name,
                        float radius, Color color) {
    GameObject& o = world.createObject(std::string(name));
    o.setTag(kPlayerShotTag);
    shotBody<eng::SphereCollider>(o).radius = radius;
    o.addComponent<BulletHits>();
    glow(o, std::move(mesh), color);
    return o;
}

GameObject& buildLance(World& world, std::shared_ptr<eng::Mesh> mesh) {
    GameObject& o = world.createObject(std::string(kPlayerLance));
    o.setTag(kPlayerShotTag);
    // Long enough that a lance at top speed cannot skip an enemy between two physics steps.
    shotBody<eng::BoxCollider>(o).size = {0.4f, 0.8f, 2.6f};
    o.addComponent<BulletLance>();
    glow(o, std::move(mesh), {0.75f, 0.45f, 1.0f, 1});
    return o;
}

// Arms the bomb with its fuse, its blast radius and the effect to show. The effect comes in ready
// made from playerTemplate, so building a bomb creates no new burst template.
GameObject& buildBomb(World& world, std::shared_ptr<eng::Mesh> mesh, const eng::Template& blast) {
    GameObject& o = world.createObject(std::string(kPlayerBomb));
    o.setTag(kPlayerShotTag);
    shotBody<eng::SphereCollider>(o).radius = 0.45f;
    o.addComponent<eng::AudioSource>().outputGroup = "Effects";
    auto& bomb = o.addComponent<AttackNovaBomb>();
    bomb.explosionSFX = clip("Explosion");
    bomb.delay = kBombFuse;
    bomb.radius = kBombRadius;
    bomb.particleFX = blast;
    glow(o, std::move(mesh), {1.0f, 0.6f, 0.2f, 1});
    return o;
}

GameObject& buildBombBurst(World& world) {
    GameObject& o = world.createObject(std::string(kBombBurst));
    // The speed follows kBombRadius, so a larger blast also throws its sparks further and the
    // effect stays in step with the damage.
    burst(o, 70, kBombRadius * 3.0f, 0.6f, 0.7f, {1.0f, 0.55f, 0.2f, 1});
    // The burst carries the blast's sound: the bomb itself is gone at the end of its frame.
    auto& sound = o.addComponent<eng::AudioSource>();
    sound.outputGroup = "Effects";
    sound.clip = clip("Explosion");
    sound.playOnAwake = true;
    return o;
}

// The pulse carries its own blast: AttackNovaSelf has the smaller effect's template and
// kNovaBurstRadius, while the mount that fires the pulse uses kNovaRadius. Keep the two radii
// apart when tuning. It gets no shot tag, so a shield does not swallow it.
GameObject& buildNovaPulse(World& world, const eng::Template& blast) {
    GameObject& o = world.createObject(std::string(kNovaPulse));
    burst(o, 90, kNovaRadius * 2.5f, 0.45f, 0.5f, {0.5f, 0.9f, 1.0f, 1});
    // Its own body, so an enemy touching the pulse is not taken for one ramming the ship.
    shotBody<eng::SphereCollider>(o).radius = 1.5f;
    auto& self = o.addComponent<AttackNovaSelf>();
    self.radius = kNovaBurstRadius;
    self.particleFX = blast;
    o.addComponent<PlayerNovaCollision>();
    return o;
}

// Only light: with no collider and no behaviour beyond the flash, it has no damage of its own.
GameObject& buildNovaBurst(World& world) {
    GameObject& o = world.createObject(std::string(kNovaBurst));
    burst(o, 40, kNovaBurstRadius * 3.0f, 0.4f, 0.5f, {0.8f, 0.95f, 1.0f, 1});
    return o;
}

GameObject& buildPlasmaWall(World& world, std::shared_ptr<eng::Mesh> mesh) {
    GameObject& o = world.createObject(std::string(kPlasmaWall));
    // As wide as the mesh but thicker, 0.8 along the flight against 0.5, so contact comes slightly
    // before the visible edge.
    shotBody<eng::BoxCollider>(o).size = {18.0f, 1.0f, 0.8f};
    o.addComponent<PlasmaWall>().m_PowerUpLength = kPlasmaWallSpeed;
    glow(o, std::move(mesh), {0.3f, 1.0f, 0.7f, 1});
    // Must follow glow: it looks up the renderer added there and replaces its colours with the
    // power-up violet.
    dressPowerUpWall(world, o);
    return o;
}

GameObject& buildShipExplosion(World& world) {
    GameObject& o = world.createObject(std::string(kShipExplosion));
    burst(o, 160, 9.0f, 1.4f, 1.0f, {1.0f, 0.7f, 0.3f, 1});
    return o;
}

GameObject& buildShipDamage(World& world) {
    GameObject& o = world.createObject(std::string(kShipDamage));
    auto& p = o.addComponent<eng::ParticleSystem>();
    // Sparks trailing behind the ship; a few emitters may pile up, so each stays light.
    p.shape = eng::ParticleSystem::Shape::Cone;
    p.shapeAngle = 20.0f;
    p.shapeRadius = 0.25f;
    // At most 10 * 0.6 = 6 sparks live at once, inside the cap of 8.
    p.rateOverTime = 10.0f;
    p.startLifetime = {0.3f, 0.6f};
    p.startSpeed = {2.0f, 4.0f};
    p.startSize = {0.2f, 0.4f};
    p.startColor = {1.0f, 0.45f, 0.15f, 1};
    p.simulationSpace = eng::ParticleSystem::Space::World;
    p.colorOverLifetimeEnd = {0.3f, 0.3f, 0.3f, 0};
    p.maxParticles = 8;
    // The half turn points the cone along -z, away from the nose.
    o.transform().localRotation = eng::Quat::euler(0, 180, 0);
    return o;
}

// Lets the plain build functions and the lambdas with captures be stored the same way.
eng::Template make(std::string_view name, std::function<GameObject&(World&)> build) {
    return {std::string(name), std::move(build)};
}

} // namespace

// Each call makes a new mesh and template, and sharing holds only among copies of that one result.
// So fetch a template once and keep it, rather than calling this per shot. A name not listed here
// gives an empty template.
eng::Template playerTemplate(std::string_view name) {
    // Meshes are made once and shared by every copy.
    if (name == kPlayerBullet) {
        auto mesh = shared(models::bolt(0.9f, 0.12f));
        return make(name, [mesh](World& w) -> GameObject& {
            return buildBullet(w, mesh, kPlayerBullet, 0.3f, {0.4f, 0.9f, 1.0f, 1});
        });
    }
    if (name == kPlayerArcBolt) {
        auto mesh = shared(models::bolt(0.7f, 0.1f));
        return make(name, [mesh](World& w) -> GameObject& {
            return buildBullet(w, mesh, kPlayerArcBolt, 0.25f, {1.0f, 0.8f, 0.3f, 1});
        });
    }
    if (name == kPlayerLance) {
        auto mesh = shared(models::bolt(2.6f, 0.16f));
        return make(name, [mesh](World& w) -> GameObject& { return buildLance(w, mesh); });
    }
    if (name == kPlayerBomb) {
        // The ball is 0.4 in radius, just inside the bomb's trigger of 0.45.
        auto mesh = shared(eng::shapes::icosphere(0.4f, 0));
        // The burst's template is made once too, not with each bomb.
        return make(name, [mesh, blast = playerTemplate(kBombBurst)](World& w) -> GameObject& {
            return buildBomb(w, mesh, blast);
        });
    }
    if (name == kPlasmaWall) {
        auto mesh = shared(eng::shapes::box({18.0f, 0.3f, 0.5f}));
        return make(name, [mesh](World& w) -> GameObject& { return buildPlasmaWall(w, mesh); });
    }
    if (name == kBombBurst)
        return make(name, buildBombBurst);
    // The lambda owns the burst's template, so it lasts as long as the pulse's. The nested call
    // asks for a plain effect that needs no other template, so it goes one level deep and ends.
    if (name == kNovaPulse)
        return make(name, [blast = playerTemplate(kNovaBurst)](World& w) -> GameObject& {
            return buildNovaPulse(w, blast);
        });
    if (name == kNovaBurst)
        return make(name, buildNovaBurst);
    if (name == kShipExplosion)
        return make(name, buildShipExplosion);
    if (name == kShipDamage)
        return make(name, buildShipDamage);
    return {};
}

namespace {

// A gun's place on the ship: `offset` and `yaw` are relative to the parent, so the mount moves
// with it. Each mount has its own audio source, so its weapon's sound does not share one with the
// hull or another gun.
GameObject& mountObject(World& world, const char* name, GameObject& ship, Vec3 offset,
                        float yaw = 0.0f) {
    GameObject& m = kit::object(world, name, &ship, offset);
    m.transform().localRotation = eng::Quat::euler(0, yaw, 0);
    m.addComponent<eng::AudioSource>().outputGroup = "Effects";
    return m;
}

} // namespace

// Returns the finished ship in the world, with its models' handles left in `init` for the level
// start to choose from. Its parts are tied by position: the index in `names`, in `ships`, in
// characterObjIndex and in shipStyle must mean the same character.
GameObject& buildPlayer(World& world, LevelInitialization& init, const PlayerLayout& layout) {
    GameObject& player = kit::object(world, "Player", nullptr, layout.start);
    player.setTag("Player");
    player.addComponent<eng::Rigidbody>();
    auto& hull = player.addComponent<eng::SphereCollider>();
    hull.radius = kShipRadius;
    // The hull only reports contacts and does not push back, so a hit is left to the components
    // added below.
    hull.isTrigger = true;
    player.addComponent<eng::AudioSource>().outputGroup = "Effects";
    auto& hitSound = player.addComponent<AudioPlayerHit>();
    hitSound.playerHits = {clip("ShipHit"), clip("ShipHit")};

    auto& health = player.addComponent<PlayerHealth>();
    // These templates are made here, ahead of need, so the ship's death or first damage has no
    // mesh or template to prepare.
    health.fxExplosion = playerTemplate(kShipExplosion);
    health.deathSound = clip("Death");
    player.addComponent<PlayerVisualDamage>().particleFX = playerTemplate(kShipDamage);
    player.addComponent<PlayerDamageByCollision>();
    auto& steering = player.addComponent<playerController>();
    steering.boundary = layout.boundary;
    steering.pObj = player;

    // The five models; the level start shows the chosen one, and its death hides it.
    const char* names[] = {"HillsShatterer", "StrikingCarter", "ChariotOfTheGods", "ScreamingDeath",
                           "RagingPony"};
    GameObject* ships[5] = {};
    // Emptied first, so that entry i is character i even if the list held something before.
    init.characterObjIndex.clear();
    for (int i = 0; i < 5; ++i) {
        ships[i] = &kit::object(world, names[i], &player);
        const models::ShipStyle style = models::shipStyle(i);
        ships[i]->addComponent<eng::MeshRenderer>(shared(models::ship(style)),
                                                  models::shipMaterial(style));
        init.characterObjIndex.emplace_back(*ships[i]);
    }

    // One clip serves every gun but the nova, which uses the explosion.
    const eng::ClipRef laser = clip("Laser");
    auto& mounts = player.addComponent<BulletSpawnerReference>();

    // This mount hangs on model 0, so hiding that model takes the bomb gun with it, unlike the
    // lance and the nova below.
    GameObject& bombMount = mountObject(world, "BombSpawn", *ships[0], {0, 0, 0.8f});
    auto& bomb = bombMount.addComponent<PlayerAutoBomb>();
    bomb.spawn = bombMount;
    bomb.bullet = playerTemplate(kPlayerBomb);
    bomb.weaponFiring = laser;
    mounts.m_HSSpawner = bombMount;

    // The lance and the nova fire on after the ship's death, which hides its model: their mounts
    // hang on the ship itself, so what they fire is still seen and heard.
    GameObject& lanceMount = mountObject(world, "LanceSpawn", player, {0, 0, 1.2f});
    auto& lance = lanceMount.addComponent<PlayerAutoLance>();
    lance.spawn = lanceMount;
    lance.bulletSpawn = playerTemplate(kPlayerLance);
    lance.weaponAttackSound = laser;
    mounts.m_SCSpawner = lanceMount;

    // Fetched once, before the loop, so both barrels fire copies that share one mesh.
    const eng::Template bullet = playerTemplate(kPlayerBullet);
    // Two parallel barrels on model 2, 0.45 to each side of the nose line, both facing straight
    // ahead.
    GameObject* cotg[2] = {&mountObject(world, "BulletSpawnL", *ships[2], {-0.45f, 0, 0.6f}),
                           &mountObject(world, "BulletSpawnR", *ships[2], {0.45f, 0, 0.6f})};
    for (GameObject* m : cotg) {
        auto& gun = m->addComponent<PlayerAutofire>();
        gun.bulletSpawn = bullet;
        gun.weaponAttackSound = laser;
    }
    mounts.m_COTGSpawnerL = *cotg[0];
    mounts.m_COTGSpawnerR = *cotg[1];

    GameObject& novaMount = mountObject(world, "NovaSpawn", player, {0, 0, 0});
    auto& nova = novaMount.addComponent<PlayerAutofireNova>();
    nova.spawn = novaMount;
    // The mount fires the pulse, and the pulse in turn holds the burst's template, so this one
    // line brings in both effects.
    nova.particleFX = playerTemplate(kNovaPulse);
    nova.radius = kNovaRadius;
    nova.weaponAttackSound = clip("Explosion");
    mounts.m_SDSpawner = novaMount;

    // The arc: three guns fanned out, each shot along its own mount's facing.
    const eng::Template arcBolt = playerTemplate(kPlayerArcBolt);
    // One row per gun. The last two fields are pointers to members: `flag` names which side's
    // switch to set on the gun, and `slot` which handle of the mounts to fill, so one loop can
    // wire all three.
    struct Arc {
        const char* name;
        Vec3 offset;
        // Degrees about y; the left gun turns -15 and the right one 15, so the shots spread by 30
        // degrees in all.
        float yaw;
        bool PlayerAutoArcFire::*flag;
        eng::Ref<GameObject> BulletSpawnerReference::*slot;
    };
    const Arc arcs[] = {
        {"ArcSpawnL",
         {-0.5f, 0, 0.5f},
         -15.0f,
         &PlayerAutoArcFire::bsL,
         &BulletSpawnerReference::m_RGSpawnerL},
        {"ArcSpawnC",
         {0, 0, 0.8f},
         0.0f,
         &PlayerAutoArcFire::bsC,
         &BulletSpawnerReference::m_RGSpawnerC},
        {"ArcSpawnR",
         {0.5f, 0, 0.5f},
         15.0f,
         &PlayerAutoArcFire::bsR,
         &BulletSpawnerReference::m_RGSpawnerR},
    };
    for (const Arc& a : arcs) {
        GameObject& m = mountObject(world, a.name, *ships[4], a.offset, a.yaw);
        auto& gun = m.addComponent<PlayerAutoArcFire>();
        // Only this gun's own side is set: the left mount gets bsL and leaves bsC and bsR alone.
        // The member pointer is read from `a` first, then applied to `gun`.
        gun.*a.flag = true;
        gun.spawn = m;
        gun.bulletSpawn = arcBolt;
        gun.weaponAttackSound = laser;
        mounts.*a.slot = m;
    }
    return player;
}

// Hangs the camera kTouchDepth above `centre`. The same constant sets the angle below, so a change
// of height keeps the field the same size in view and alters only the perspective.
GameObject& buildFlightCamera(World& world, Vec3 centre) {
    GameObject& o = kit::object(world, "Main Camera", nullptr,
                                centre + Vec3{0, playerController::kTouchDepth, 0});
    o.setTag("MainCamera");
    // Looking straight down: the top of the screen is world +z.
    o.transform().localRotation = eng::Quat::euler(90, 0, 0);
    auto& camera = o.addComponent<eng::Camera>();
    constexpr float kHalfFieldLength = 18.0f;
    // Half the angle is the one whose tangent is 18 over the height; doubled and turned into
    // degrees, it shows 36 units at the flight plane. A height of 18 would give 90 degrees, and 36
    // about 53.
    camera.fieldOfView =
        2.0f * std::atan(kHalfFieldLength / playerController::kTouchDepth) * 180.0f / 3.14159265f;
    return o;
}

} // namespace content
