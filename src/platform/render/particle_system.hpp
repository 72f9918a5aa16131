#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace eng {

// A value each new particle draws from between min and max (both included).
struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v)
        : min(v)
        , max(v) {}
    FloatRange(float lo, float hi)
        : min(lo)
        , max(hi) {}
};

struct ParticleBurst {
    float time = 0.0f; // seconds into each cycle
    int count = 10;
};

struct Particle {
    Vec3 position; // in the emitter's frame or the world's, as simulationSpace says
    Vec3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color;
    float life() const { return lifetime > 0 ? age / lifetime : 1.0f; } // 0 new, 1 dying
};

// CPU particles, simulated on game time in lateUpdate so that a paused game freezes them. The
// renderer draws them as camera-facing soft dots with additive light.
//
// Playing and stopping reach the particle systems of child objects as well, unless told not
// to; an effect made of several emitters starts and stops as one.
class ParticleSystem : public Component {
public:
    enum class Shape {
        Sphere, // out of a ball of shapeRadius, in every direction
        Cone,   // from a disc of shapeRadius facing +z, spread by shapeAngle
    };
    enum class Space { Local, World };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    // Each frame reads the whole of it, settings and state.
    ParticleSystem() { setHotSize(sizeof(ParticleSystem)); }

    // Main settings.
    float duration = 5.0f; // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    Color startColor = Color::white();
    float colorVariance = 0.0f;   // each particle's brightness varies by up to this fraction
    float gravityModifier = 0.0f; // times 9.81 units per second squared along -y
    float drag = 0.0f;            // fraction of speed lost per second
    Space simulationSpace = Space::Local;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10.0f;
    // Recycled storage: an effect made for each kill sets its bursts without the heap.
    std::vector<ParticleBurst, Recycling<ParticleBurst>> bursts;
    // Shape.
    Shape shape = Shape::Cone;
    float shapeAngle = 25.0f; // degrees
    float shapeRadius = 1.0f;
    // Over each particle's life, from birth to death: multipliers of its colour and size.
    Color colorOverLifetimeStart = Color::white();
    Color colorOverLifetimeEnd = Color::white();
    float sizeOverLifetimeStart = 1.0f;
    float sizeOverLifetimeEnd = 1.0f;

    void play(bool withChildren = true);
    void stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void pause(bool withChildren = true);
    void clear(bool withChildren = true);
    // Adds `count` particles now, playing or not.
    void emit(int count);

    // From play() until stop(), or until a non-looping cycle has ended and its last particle
    // has died.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    // Playing, past the start delay and within a cycle.
    bool isEmitting() const;
    // Emitting or with particles still alive, here or (when asked) in a child.
    bool isAlive(bool withChildren = true);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    using ParticleList = std::vector<Particle, Recycling<Particle>>;
    const ParticleList& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    // Advances by dt seconds; the engine calls it each frame with the game time step.
    void simulate(float dt);

    // A particle's colour and size at its age, for drawing; inline, since the renderer asks
    // for every particle of every frame.
    Color colorOf(const Particle& p) const {
        const float t = p.life();
        const Color &a = colorOverLifetimeStart, &b = colorOverLifetimeEnd;
        return {p.color.r * lerp(a.r, b.r, t), p.color.g * lerp(a.g, b.g, t),
                p.color.b * lerp(a.b, b.b, t), p.color.a * lerp(a.a, b.a, t)};
    }
    float sizeOf(const Particle& p) const {
        return p.size * lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, p.life());
    }

    void onEnable() override;
    // A deactivated effect stops and its particles vanish, as if it had never played.
    void onDisable() override;
    void lateUpdate() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F> void forEach(bool withChildren, F&& f);
    void playSelf();
    void spawn(int count);
    float random01();
    float random(FloatRange r);

    template <class> friend class Registry;
    bool listed_ = false;
    State state_ = State::Stopped;
    ParticleList particles_;
    float delayLeft_ = 0.0f;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool cycleDone_ = false; // a non-looping system past its duration
    std::uint32_t seed_ = 0;
};

} // namespace eng
