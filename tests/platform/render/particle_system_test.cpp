/*
 * Runs particle systems and checks their playing state, their particle counts, and the colour and
 * size worked out for a particle. The fixture chains three emitters parent to child, so that play
 * and stop can be followed down the tree as scene time is stepped. The later tests each make a
 * harness with a single system, and some advance it by hand through simulate. Expected counts
 * follow from the rate, the lifetime and the time passed, so changing one of these settings means
 * working the others out again.
 */
#include <gtest/gtest.h>

#include "platform/render/particle_system.hpp"
#include "support/scene_fixture.hpp"

namespace {

using eng::ParticleSystem;

// An effect of three emitters in a chain, none playing on its own.
class ParticleTest : public SceneFixture {
protected:
    // With playOnAwake off, nothing is emitted before a test calls play. The lifetime of one
    // second is what the waits in the tests are measured against.
    ParticleSystem& emitter(eng::GameObject& o, float rate = 60.0f) {
        auto& p = o.addComponent<ParticleSystem>();
        p.playOnAwake = false;
        p.rateOverTime = rate;
        p.startLifetime = 1.0f;
        return p;
    }
    void SetUp() override {
        eng::World::BuildScope scope(world); // the settings below are in place when they wake
        eng::GameObject& r = makeObject("Effect");
        eng::GameObject& c = makeObject("Sparks", &r);
        eng::GameObject& g = makeObject("Embers", &c);
        root = &emitter(r);
        child = &emitter(c);
        grandchild = &emitter(g);
    }
    std::vector<ParticleSystem*> all() const { return {root, child, grandchild}; }

    // Set in SetUp and not owned here; the components belong to their game objects.
    ParticleSystem* root = nullptr;
    ParticleSystem* child = nullptr;
    ParticleSystem* grandchild = nullptr;
};

TEST_F(ParticleTest, PlayAndStopReachEveryChildSystem) {
    root->play();
    for (ParticleSystem* p : all())
        EXPECT_TRUE(p->isPlaying());
    // Half the lifetime: particles have been emitted and none is old enough to die, so the counts
    // are still above zero right after the stop.
    stepSeconds(0.5);
    for (ParticleSystem* p : all())
        EXPECT_GT(p->particleCount(), 0);

    root->stop();
    for (ParticleSystem* p : all()) {
        EXPECT_FALSE(p->isPlaying());
        EXPECT_FALSE(p->isEmitting());
        // Stopping only ends the emission; what is in the air lives out its life.
        EXPECT_GT(p->particleCount(), 0);
    }
    // A stopped system counts as alive for as long as it still has particles.
    EXPECT_TRUE(root->isAlive());
    // Longer than the one-second lifetime, so even the particle emitted last is gone.
    stepSeconds(1.1);
    for (ParticleSystem* p : all())
        EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(root->isAlive());
}

TEST_F(ParticleTest, WithoutChildrenOnlyTheSystemItselfIsTouched) {
    child->play(false);
    EXPECT_FALSE(root->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(grandchild->isPlaying());
    // From the middle of the tree, "children" means its own subtree only.
    child->play();
    EXPECT_FALSE(root->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    root->play();
    // Only the root stops; the two below keep the playing state that the root's play gave them.
    root->stop(false);
    EXPECT_FALSE(root->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
}

TEST_F(ParticleTest, StopAndClearRemovesTheParticlesAtOnce) {
    root->play();
    stepSeconds(0.3);
    // No step follows, so the particles must go within the call itself.
    root->stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    for (ParticleSystem* p : all())
        EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(root->isAlive());
}

TEST_F(ParticleTest, APausedGameFreezesTheParticles) {
    root->play();
    stepSeconds(0.25);
    const int count = root->particleCount();
    const eng::Vec3 where = root->particles().front().position;
    world.setTimeScale(0);
    // Twice the lifetime, so if any time reached the particles they would all have been replaced.
    stepSeconds(2.0);
    EXPECT_EQ(root->particleCount(), count);
    EXPECT_EQ(root->particles().front().position, where);
    EXPECT_TRUE(root->isPlaying());
    world.setTimeScale(1);
    // The oldest particle is now about 0.35 s old, well short of its one second, so front() is
    // still the one whose position was saved.
    stepSeconds(0.1);
    EXPECT_NE(root->particles().front().position, where);
}

TEST_F(ParticleTest, PauseHoldsTheCycleAndPlayResumesIt) {
    root->play(false);
    stepSeconds(0.5);
    root->pause(false);
    // About 0.5 here. A restart in place of a resume would read about 0.25 after the last step, so
    // a time above t shows that the cycle went on.
    const float t = root->time();
    stepSeconds(0.5);
    EXPECT_TRUE(root->isPaused());
    EXPECT_FLOAT_EQ(root->time(), t);
    root->play(false);
    stepSeconds(0.25);
    EXPECT_GT(root->time(), t);
}

TEST(ParticleSimulation, BurstsRateAndTheParticleCap) {
    SceneHarness h;
    auto& p = h.makeObject("Burst").addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.looping = false;
    p.duration = 1.0f;
    p.rateOverTime = 0.0f;
    p.startLifetime = 0.5f;
    // Each burst is a time in the cycle and a count: 12 at the start and 8 at half a second.
    p.bursts = {{0.0f, 12}, {0.5f, 8}};
    h.stepFrames(1);
    p.play();
    p.simulate(0.1f);
    EXPECT_EQ(p.particleCount(), 12);
    // The clock is at 0.6: the first burst is past its lifetime of 0.5 and the second is about 0.1
    // old.
    p.simulate(0.5f); // the first burst dies, the second comes
    EXPECT_EQ(p.particleCount(), 8);
    p.simulate(0.6f); // the cycle is over and every particle gone
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isStopped());

    // The next play starts a new cycle, and its first burst of 12 is cut to the 5 that fit under
    // the cap.
    p.maxParticles = 5;
    p.play();
    p.simulate(0.1f);
    EXPECT_EQ(p.particleCount(), 5);

    p.stop();
    p.clear();
    p.bursts.clear();
    p.rateOverTime = 8.0f;
    p.looping = true;
    p.maxParticles = 1000;
    // Nothing dies during the run, so the count equals the number emitted. A step of 0.125 s at 8
    // a second is exactly one particle, and 0.125 is exact in binary, so no rounding builds up
    // over the 24 steps.
    p.startLifetime = 100.0f;
    p.play();
    for (int i = 0; i < 24; ++i)
        p.simulate(0.125f); // three one-second cycles at 8 a second
    EXPECT_EQ(p.particleCount(), 24);
    EXPECT_TRUE(p.isEmitting());
}

TEST(ParticleSimulation, PlayOnAwakeStartsAndDeactivationClears) {
    SceneHarness h;
    eng::GameObject& o = h.makeObject("Engine");
    auto& p = o.addComponent<ParticleSystem>();
    h.stepFrames(10);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_GT(p.particleCount(), 0);
    o.setActive(false);
    // Deactivation both empties the system and stops it, and activation plays it again without a
    // call to play.
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    o.setActive(true);
    EXPECT_TRUE(p.isPlaying());
}

TEST(ParticleSimulation, ColourAndSizeFollowTheParticlesLife) {
    SceneHarness h;
    auto& p = h.makeObject("Fade").addComponent<ParticleSystem>();
    p.startColor = {1, 0.5f, 0.25f, 1};
    p.colorOverLifetimeStart = {1, 1, 1, 1};
    p.colorOverLifetimeEnd = {1, 1, 1, 0};
    p.sizeOverLifetimeStart = 1.0f;
    p.sizeOverLifetimeEnd = 3.0f;
    // The particle is filled in by hand at half its life. Alpha is then midway from 1 to 0, and
    // the size factor midway from 1 to 3, so 2 * 2 = 4.
    eng::Particle q;
    q.color = p.startColor;
    q.size = 2.0f;
    q.lifetime = 2.0f;
    q.age = 1.0f;
    const eng::Color c = p.colorOf(q);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(p.sizeOf(q), 4.0f);
}

} // namespace
