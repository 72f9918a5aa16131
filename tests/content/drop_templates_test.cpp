/*
 * Spawns the explosion and stone templates in a test world and steps frames to check their
 * particles, sounds, meshes and motion. The base fixture registers the templates before any test
 * looks one up. The hit sound tests build on it by attaching an audio device that reduces each
 * mixed block to its loudest sample, so a hit on an enemy can be followed through to a number.
 * That number describes the latest block only, so each check has to come right after the frames it
 * is about.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_dida_hit.hpp"
#include "content/audio_assets.hpp"
#include "content/drop_templates.hpp"
#include "enemies/health.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "support/scene_fixture.hpp"

namespace {

using eng::Vec3;

class DropTemplates : public SceneFixture {
protected:
    DropTemplates() { content::registerDropTemplates(world); }

    eng::GameObject& spawn(std::string_view name, Vec3 at) {
        // The lookup result is dereferenced unchecked, so the name must be a registered template.
        return world.instantiate(*world.templates().find(name), at, eng::Quat::identity());
    }

    // Sums the particles over the object and its children, since an effect is built from several
    // systems.
    static int particles(eng::GameObject& o) {
        int n = 0;
        for (eng::ParticleSystem* p : o.getComponentsInChildren<eng::ParticleSystem>(true))
            n += p->particleCount();
        return n;
    }
};

TEST_F(DropTemplates, TheExplosionFlashesAndSparksAndIsOverBeforeItsCopyIsRemoved) {
    eng::GameObject& fx = spawn(content::kExplosionTemplate, {3, 36, 4});
    // The Ref tells later whether the object still exists, which the plain reference fx cannot.
    eng::Ref<eng::GameObject> alive = &fx;
    stepFrames(1);
    EXPECT_GT(particles(fx), 50) << "flash, fireball and sparks at once";
    // A looping system would keep emitting and never run out before the copy is removed.
    for (eng::ParticleSystem* p : fx.getComponentsInChildren<eng::ParticleSystem>(true))
        EXPECT_FALSE(p->looping) << p->gameObject().name();
    const auto* sound = fx.getComponent<eng::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying()) << "the kill is heard";
    ASSERT_NE(sound->clip, nullptr);
    EXPECT_EQ(sound->clip->name, "Explosion");

    // Health removes the copy a second after the kill: nothing may still be glowing then.
    stepSeconds(0.95);
    // Must come before fx is used again: if the copy had already gone, the counts below would read
    // a destroyed object.
    ASSERT_TRUE(alive);
    EXPECT_EQ(particles(fx), 0);
    for (eng::ParticleSystem* p : fx.getComponentsInChildren<eng::ParticleSystem>(true))
        EXPECT_FALSE(p->isAlive(false)) << p->gameObject().name();
}

TEST_F(DropTemplates, StonesShareOneGoldenGemGlowFromTheStartAndTrailBehindThemInFlight) {
    // The stones fly to this ship. It sits at z -12 and they start at z 6, so flight means a
    // falling z.
    eng::GameObject& ship = makeObject("Player");
    ship.setTag("Player");
    ship.transform().localPosition = {0, 36, -12};
    eng::GameObject& a = spawn(content::kStoneTemplate, {0, 36, 6});
    eng::GameObject& b = spawn(content::kStoneTemplate, {1, 36, 6});
    const auto* gemA = a.getComponent<eng::MeshRenderer>();
    const auto* gemB = b.getComponent<eng::MeshRenderer>();
    ASSERT_NE(gemA, nullptr);
    ASSERT_NE(gemB, nullptr);
    // Compares the mesh handles, not their contents: two equal meshes built separately would fail.
    EXPECT_EQ(gemA->mesh, gemB->mesh) << "one mesh for every stone";
    // A plain box has 12 triangles, so the gem must be a finer shape than that.
    EXPECT_GT(gemA->mesh->triangleCount(), 12u);
    EXPECT_GT(gemA->material.emissionColor.r, gemA->material.emissionColor.b);
    EXPECT_GT(particles(a), 0) << "the halo is there from the first frame";

    stepSeconds(0.5);
    const Vec3 at = a.transform().position();
    ASSERT_LT(at.z, 3.0f) << "on its way to the ship";
    eng::ParticleSystem* trail = nullptr;
    // Particles simulated in world space stay where they were emitted while the stone moves on,
    // which is what makes them a trail. That setting is how the trail is told apart from the
    // stone's other systems.
    for (eng::ParticleSystem* p : a.getComponentsInChildren<eng::ParticleSystem>(true))
        if (p->simulationSpace == eng::ParticleSystem::Space::World)
            trail = p;
    ASSERT_NE(trail, nullptr);
    ASSERT_GT(trail->particleCount(), 3);
    int behind = 0;
    // Behind means a greater z, because the stone flies towards lower z. With the stone at z 2.0,
    // a particle at 2.5 counts and one at 2.2 does not. Of 9 particles, 9 / 2 gives 4, so at least
    // 5 must be behind.
    for (const eng::Particle& p : trail->particles())
        behind += p.position.z > at.z + 0.3f ? 1 : 0;
    EXPECT_GT(behind, trail->particleCount() / 2) << "left behind, towards where it dropped";
}

// Mixed sound is heard: any sample off zero.
class Ear : public eng::AudioDevice {
public:
    int sampleRate() const override { return 48000; }
    void refill(Producer& producer) override {
        std::vector<std::int16_t> pcm(1600);
        producer.produce(pcm);
        // Starts again at zero for each block, so a sound that has ended no longer shows.
        peak = 0;
        for (std::int16_t s : pcm)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    int peak = 0;
};

class EnemyHitSounds : public DropTemplates {
protected:
    EnemyHitSounds() {
        auto owned = std::make_unique<Ear>();
        // The raw pointer is taken before ownership moves to the audio output; it is good only
        // while the output keeps the device.
        ear = owned.get();
        world.system<eng::AudioOutput>().attach(world, std::move(owned));
    }

    // The tests hit for 1 point, so hitPoints decides the outcome: 5 survives the hit and 1 dies
    // of it.
    Health& enemy(int hitPoints) {
        eng::GameObject& o = makeObject("Enemy");
        o.setTag("Enemies");
        o.addComponent<eng::AudioSource>().outputGroup = "Effects";
        o.addComponent<AudioDidaHit>().hit = content::enemyHitClips();
        auto& health = o.addComponent<Health>();
        health.MaxHealth = hitPoints;
        health.fxExplosion = *world.templates().find(content::kExplosionTemplate);
        return health;
    }

    Ear* ear = nullptr;
};

TEST_F(EnemyHitSounds, AreTheSynthesisedClipsAndAreHeardOnEveryHitAndTheKill) {
    std::vector<eng::ClipRef> clips;
    {
        eng::log::Capture log;
        // Emptying the cache inside the capture makes the clips load afresh here, so a warning
        // about them cannot have gone to an earlier test.
        content::clearClipCache();
        clips = content::enemyHitClips();
        EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
    }
    ASSERT_EQ(clips.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(clips[static_cast<std::size_t>(i)], nullptr);
        const eng::AudioClip& c = *clips[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.name, "EnemyHit" + std::to_string(i + 1));
        float loudest = 0;
        for (float s : c.pcm)
            loudest = std::max(loudest, std::abs(s));
        EXPECT_GT(loudest, 0.05f) << c.name << " is not a silent stand-in";
    }

    eng::log::Capture quiet; // the enemies have no level around them and say so
    Health& tough = enemy(5);
    stepFrames(1);
    EXPECT_EQ(ear->peak, 0) << "nothing plays before the hit";
    tough.TakeDamage(1);
    stepFrames(1);
    EXPECT_GT(ear->peak, 300) << "the hit";
    // Removes the first enemy and lets a second pass, so the sound measured next can only come
    // from the second one.
    world.destroy(tough.gameObject());
    stepSeconds(1.0);
    EXPECT_EQ(ear->peak, 0);

    // The killing hit's own sound goes with the enemy; the explosion's carries the kill.
    Health& weak = enemy(1);
    stepFrames(1);
    weak.TakeDamage(1);
    // From here weak may name a destroyed object, so the kill is checked by counting tags and not
    // through the reference.
    stepFrames(2);
    EXPECT_EQ(world.findAllWithTag("Enemies").size(), 0u);
    EXPECT_GT(ear->peak, 300) << "the kill";
}

} // namespace
