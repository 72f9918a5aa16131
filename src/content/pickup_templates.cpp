/*
 * Builds the pickups, the look and sound of the power-up wall, and the on-screen button that
 * releases it. The pickups go into the world's template library first; the generator is then
 * equipped with copies looked up there by name, so registration has to come before equipping. The
 * wall is dressed while its own template is being built, after it has its renderer. The button and
 * the ship's charges are tied together last, each through handles to objects made here. The wall,
 * its button and the luck pickup take their violet from one colour.
 */
#include "content/pickup_templates.hpp"

#include <memory>
#include <string>

#include "content/audio_assets.hpp"
#include "content/models/model_parts.hpp"
#include "content/models/pickup_models.hpp"
#include "content/player_kit.hpp"
#include "content/scene_kit.hpp"
#include "interface/calm_flash.hpp"
#include "outcome/ruvuruzav_motion.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "player/collectibles.hpp"
#include "player/player_power_up.hpp"
#include "player/power_up.hpp"

namespace content {
namespace {

using eng::Color;
using eng::GameObject;
using eng::ParticleSystem;
using models::PickupKind;

constexpr float kPickupSpin = 80.0f; // degrees per second, slow enough to read the outline

// Hangs a looping emitter on a child object of its own, so one parent can carry several and each
// can be moved or turned alone. Callers set the rates, sizes and colours on the reference they get
// back.
ParticleSystem& emitter(eng::World& world, GameObject& parent, const char* name) {
    GameObject& o = world.createObject(name, &parent.transform());
    auto& p = o.addComponent<ParticleSystem>();
    p.looping = true;
    p.duration = 1.0f;
    p.startDelay = 0;
    return p;
}

// Assembles one pickup from scratch for each copy; `Behaviour` is the component that sets the
// kinds apart when collected, while `kind` picks only the colours here. The mesh is shared and
// must already match `kind`.
template <class Behaviour>
GameObject& buildPickup(eng::World& world, std::string_view name, PickupKind kind,
                        const std::shared_ptr<eng::Mesh>& mesh) {
    GameObject& pickup = world.createObject(std::string(name));
    pickup.setTag(std::string(kPickupTag));
    // Its own body: the escape boundary, which has none, removes a pickup the ship let pass.
    pickup.addComponent<eng::Rigidbody>();
    auto& reach = pickup.addComponent<eng::SphereCollider>();
    reach.radius = kPickupRadius;
    reach.isTrigger = true;
    pickup.addComponent<Behaviour>();

    // The emblem turns under a child, so the pickup itself keeps the facing it drifts along.
    GameObject& model = world.createObject("Model", &pickup.transform());
    model.addComponent<eng::MeshRenderer>(mesh, models::pickupMaterial(kind));
    auto& spin = model.addComponent<RuvuruzavRotation>();
    spin.speed = kPickupSpin;
    spin.vectorY = 1;

    // A soft halo of its colour that swells and fades in a steady beat: a pickup, not a foe.
    const Color c = models::pickupColor(kind);
    ParticleSystem& halo = emitter(world, pickup, "Glow");
    // Three a second living 0.9 seconds keeps about 2.7 halos overlapping, under the cap of 4 even
    // with the extra one emitted below.
    halo.rateOverTime = 3.0f;
    halo.shape = ParticleSystem::Shape::Sphere;
    halo.shapeRadius = 0.0f;
    halo.startSpeed = 0.0f;
    halo.startLifetime = 0.9f;
    // With the size factors below, each halo grows from 3.4 * 0.55 = 1.87 units to the full 3.4
    // while it fades out.
    halo.startSize = 3.4f;
    halo.startColor = {c.r, c.g, c.b, 1.0f};
    halo.colorOverLifetimeStart = {1, 1, 1, 1.0f};
    halo.colorOverLifetimeEnd = {1, 1, 1, 0};
    halo.sizeOverLifetimeStart = 0.55f;
    halo.sizeOverLifetimeEnd = 1.0f;
    halo.maxParticles = 4;
    halo.emit(1); // glowing from its first frame

    // A few motes of light circling out of it.
    ParticleSystem& motes = emitter(world, pickup, "Motes");
    // At most 10 * 0.7 = 7 motes are alive at a time, so the cap of 8 does not cut the stream.
    motes.rateOverTime = 10.0f;
    motes.shape = ParticleSystem::Shape::Sphere;
    motes.shapeRadius = 0.9f;
    motes.startSpeed = {0.2f, 0.6f};
    motes.startLifetime = {0.4f, 0.7f};
    motes.startSize = {0.25f, 0.4f};
    // Halfway from the pickup's colour to white: a channel of 0.38 starts at 0.69, then fades
    // towards the pure hue.
    motes.startColor = {0.5f + 0.5f * c.r, 0.5f + 0.5f * c.g, 0.5f + 0.5f * c.b, 1};
    motes.colorOverLifetimeEnd = {c.r, c.g, c.b, 0};
    motes.sizeOverLifetimeEnd = 0.3f;
    // Motes stay where they were born in the world, so they trail behind as the pickup drifts; the
    // halo has no such setting and no speed of its own.
    motes.simulationSpace = ParticleSystem::Space::World;
    motes.maxParticles = 8;
    return pickup;
}

// Pairs a name with a builder that runs once per copy. The builder keeps `name` as a view, not a
// string, so the text must outlive the template; the names passed below are constants that last
// the whole program.
template <class Behaviour> eng::Template pickupTemplate(std::string_view name, PickupKind kind) {
    // One mesh for every copy.
    auto mesh = std::make_shared<eng::Mesh>(models::pickupEmblem(kind));
    return {std::string(name), [name, kind, mesh](eng::World& w) -> GameObject& {
                return buildPickup<Behaviour>(w, name, kind, mesh);
            }};
}

} // namespace

// Here each collecting behaviour is matched with its name and its emblem; a new kind needs a line
// here and a place in the list of pickupTemplates.
void registerPickupTemplates(eng::World& world) {
    eng::TemplateLibrary& library = world.templates();
    library.add(pickupTemplate<CollectibleAttack>(kAttackPickup, PickupKind::Attack));
    library.add(pickupTemplate<CollectibleRepair>(kRepairPickup, PickupKind::Repair));
    library.add(pickupTemplate<CollectibleLuck>(kLuckPickup, PickupKind::Luck));
}

// Returns copies, so the list stays valid whatever later happens to the library.
std::vector<eng::Template> pickupTemplates(eng::World& world) {
    std::vector<eng::Template> out;
    for (std::string_view name : {kAttackPickup, kRepairPickup, kLuckPickup}) {
        const eng::Template* t = world.templates().find(name);
        // A missing pickup still takes its place. Skipping it would shift the later ones: without
        // repair, luck would move from index 2 to index 1.
        out.push_back(t != nullptr ? *t : eng::Template{});
    }
    return out;
}

// Needs registerPickupTemplates to have run on this world, or the generator gets three empty
// templates.
void equipPowerUp(eng::World& world, PowerUp& generator) {
    generator.powerUpCollectibles = pickupTemplates(world);
    generator.collectibleCollect = clip("PowerUpCollect");
}

void dressPowerUpWall(eng::World& world, GameObject& wall) {
    wall.addComponent<PowerUpDamage>();
    const Color c = models::pickupColor(PickupKind::Luck);
    // The tint changes a renderer that is already on the wall; a wall without one still gets its
    // damage, emitters and sound.
    if (auto* look = wall.getComponent<eng::MeshRenderer>()) {
        look->material.color = models::shade(c, 0.55f);
        look->material.emissionColor = models::shade(c, 0.45f);
        look->material.edgeColor = {0.85f, 0.7f, 1.0f, 1};
    }
    // Plasma streaming off its back edge, in a row of emitters across the field.
    constexpr int kEmitters = 7;
    for (int i = 0; i < kEmitters; ++i) {
        ParticleSystem& p = emitter(world, wall, "Plasma");
        p.gameObject().addComponent<CalmFlash>();
        // Spreads the emitters evenly from -7.8 to 7.8, 2.6 apart: i = 0 gives -7.8, i = 3 gives 0
        // and i = 6 gives 7.8. The cone radius of 1.3 is half that step, so neighbours just meet
        // and the row covers about the wall's 18 units.
        const float x = -7.8f + 15.6f * static_cast<float>(i) / (kEmitters - 1);
        p.transform().localPosition = {x, 0, -0.2f};
        // The cone's axis points back down the screen, behind the wall as it climbs.
        p.transform().localRotation = eng::Quat::euler(0, 180, 0);
        p.shape = ParticleSystem::Shape::Cone;
        p.shapeAngle = 35.0f;
        p.shapeRadius = 1.3f;
        // Up to 40 * 0.5 = 20 particles live per emitter, within the cap of 24. With seven
        // emitters, a higher rate or cap costs seven times over.
        p.rateOverTime = 40.0f;
        p.startSpeed = {1.0f, 4.0f};
        p.startLifetime = {0.25f, 0.5f};
        p.startSize = {0.5f, 0.9f};
        p.startColor = {0.8f + 0.2f * c.r, 0.6f + 0.4f * c.g, 1.0f, 1};
        p.colorVariance = 0.25f;
        p.colorOverLifetimeEnd = {c.r, c.g * 0.6f, c.b, 0};
        p.sizeOverLifetimeEnd = 0.3f;
        p.simulationSpace = ParticleSystem::Space::World;
        p.maxParticles = 24;
        // A violet glow on the wall itself.
        ParticleSystem& glow = emitter(world, wall, "Glow");
        glow.gameObject().addComponent<CalmFlash>();
        glow.transform().localPosition = {x, 0, 0};
        glow.shape = ParticleSystem::Shape::Sphere;
        glow.shapeRadius = 0.6f;
        glow.rateOverTime = 8.0f;
        glow.startSpeed = 0.0f;
        glow.startLifetime = 0.5f;
        glow.startSize = {2.2f, 3.0f};
        glow.startColor = {c.r, c.g, c.b, 0.5f};
        glow.colorOverLifetimeEnd = {1, 1, 1, 0};
        glow.maxParticles = 6;
        // Two glows at once, so the wall is lit in its first frame rather than after the first
        // eighth of a second.
        glow.emit(2);
    }
    auto& sound = wall.addComponent<eng::AudioSource>();
    sound.outputGroup = "Effects";
    sound.clip = clip("PowerUpWall");
    sound.playOnAwake = true;
}

// Order matters: the button and its label must exist before the charges can be handed them, and
// the wall's template is set on the charges before any can be spent.
void buildPowerUpControls(eng::World& world, GameObject& hud, GameObject& ship) {
    auto& charges = ship.addComponent<PlayerPowerUp>();
    charges.setPowerUpInstance(playerTemplate(kPlasmaWall));

    GameObject& bar = kit::object(world, "PowerUpBar", &hud);
    bar.addComponent<PowerUpBar>();
    // Bottom right, opposite the menu button and below the ship's lowest reach: 180 reference
    // pixels are 69 CSS pixels on a 412-pixel-wide phone.
    const eng::ScreenRect area{860, 40, 180, 180};
    const Color c = models::pickupColor(PickupKind::Luck);
    auto& glow = kit::object(world, "PowerUpGlow", &bar).addComponent<eng::Image>();
    // The glow reaches 30 pixels past the button on each side: 240 by 240 around a button of 180
    // by 180.
    glow.rect = {area.x - 30, area.y - 30, area.width + 60, area.height + 60};
    glow.sprite = "Glow";
    glow.color = {c.r, c.g, c.b, 0.35f};
    const kit::LabelledButton labelled =
        kit::labelledButton(world, "PowerUpButton", &bar, area, "0");
    eng::Button& button = labelled.button;
    button.interactable = false;
    button.focusable = false; // Space and the pad's X or Y press it
    if (auto* face = button.getComponent<eng::Image>()) {
        face->sprite = "Circle";
        face->color = {c.r * 0.6f, c.g * 0.5f, c.b * 0.75f, 0.95f};
    }
    labelled.label.fontSize = 72;
    // The caption is 40 pixels wider than the button on each side, from x = 820 to 1080, to leave
    // room for longer translations.
    kit::translated(world, "PowerUpCaption", &bar, {area.x - 40, area.top(), area.width + 80, 60},
                    phrase(world, "hud.powerUp"), 36);

    auto& push = button.gameObject().addComponent<PowerUpButtonPush>();
    push.m_PlayerGameObj = ship;
    // The listener holds a reference that can go empty, not a plain pointer, so a press after the
    // component is gone does nothing.
    button.onClick.addListener([ref = eng::Ref<PowerUpButtonPush>(push)] {
        if (PowerUpButtonPush* p = ref.get())
            p->ActivatePowerUp();
    });
    // The charges reach the display only through these two handles: the button to light or grey,
    // and the text for the count.
    charges.m_PowerUpButton = button.gameObject();
    charges.m_PowerUpButtonText = labelled.label.gameObject();
}

} // namespace content
