#include "platform/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/render/render_registry.hpp"

namespace eng {
namespace {

constexpr float kPi = 3.14159265f;
// Below this a cycle would never end.
constexpr float kShortestCycle = 0.01f;

// Effects draw from their own generators: the engine's one must replay a game exactly
// however many sparks are on screen.
std::uint32_t nextSeed = 0x9e3779b9u;

} // namespace

template <class F> void ParticleSystem::forEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject().getComponentsInChildren<ParticleSystem>(true))
        f(*p);
}

void ParticleSystem::play(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& p) { p.playSelf(); });
}

// From a pause it resumes where it was; from a stop it starts a new cycle with a fresh delay.
// Particles left from the previous run are kept.
void ParticleSystem::playSelf() {
    if (state_ == State::Playing)
        return;
    if (state_ == State::Stopped) {
        cycleTime_ = 0.0f;
        delayLeft_ = std::max(0.0f, startDelay);
        emitDebt_ = 0.0f;
        cycleDone_ = false;
    }
    state_ = State::Playing;
}

void ParticleSystem::stop(bool withChildren, StopBehavior behavior) {
    forEach(withChildren, [behavior](ParticleSystem& p) {
        p.state_ = State::Stopped;
        if (behavior == StopBehavior::StopEmittingAndClear)
            p.particles_.clear();
    });
}

// A stopped system stays stopped, so its leftover particles go on ageing instead of freezing.
void ParticleSystem::pause(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing)
            p.state_ = State::Paused;
    });
}

void ParticleSystem::clear(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::emit(int count) {
    spawn(count);
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && delayLeft_ <= 0.0f && !cycleDone_;
}

// A system waiting out its start delay counts as alive, so an effect is not taken for finished
// before its first particle.
bool ParticleSystem::isAlive(bool withChildren) {
    bool alive = false;
    forEach(withChildren, [&alive](ParticleSystem& p) {
        alive = alive || p.isEmitting() || (p.isPlaying() && p.delayLeft_ > 0.0f) ||
                !p.particles_.empty();
    });
    return alive;
}

void ParticleSystem::onEnable() {
    renderRegistry(world()).particles.add(*this);
    if (playOnAwake)
        playSelf();
}

// Being stopped, the next play begins a new cycle instead of resuming the old one.
void ParticleSystem::onDisable() {
    state_ = State::Stopped;
    particles_.clear();
}

void ParticleSystem::lateUpdate() {
    simulate(world().time().deltaTime);
}

void ParticleSystem::simulate(float dt) {
    if (state_ == State::Paused || dt <= 0.0f)
        return;

    Vec3 gravity{0, -9.81f * gravityModifier, 0};
    // No gravity turns into none: most effects skip the walk up their parents.
    if (simulationSpace == Space::Local && gravityModifier != 0.0f)
        gravity = transform().rotation().inverse() * gravity;
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    // One pass that ages, moves and drops the dead, keeping the living in order.
    auto kept = particles_.begin();
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime)
            continue;
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
        // Until the first death every particle is already in its place.
        if (&*kept != &p)
            *kept = p;
        ++kept;
    }
    particles_.erase(kept, particles_.end());
    setHotData(particles_.data(), particles_.size() * sizeof(Particle));

    if (state_ != State::Playing)
        return;
    float remaining = dt;
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= remaining;
        if (delayLeft_ > 0.0f)
            return;
        remaining = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    const float cycle = std::max(duration, kShortestCycle);
    while (remaining > 0.0f && !cycleDone_) {
        const float step = std::min(remaining, cycle - cycleTime_);
        const float t0 = cycleTime_, t1 = cycleTime_ + step;
        for (const ParticleBurst& b : bursts)
            if (b.time >= t0 && b.time < t1)
                spawn(b.count);
        emitDebt_ += std::max(0.0f, rateOverTime) * step;
        const int n = static_cast<int>(emitDebt_);
        spawn(n);
        emitDebt_ -= static_cast<float>(n);
        cycleTime_ = t1;
        remaining -= step;
        if (cycleTime_ >= cycle) {
            if (looping)
                cycleTime_ = 0.0f;
            else
                cycleDone_ = true;
        }
    }
    if (cycleDone_ && particles_.empty())
        state_ = State::Stopped;
}

// Seeds itself on the first draw. The low bit is set because xorshift would stay at 0 for ever
// from a seed of 0, which here also means unseeded.
float ParticleSystem::random01() {
    if (seed_ == 0) {
        nextSeed = nextSeed * 1664525u + 1013904223u;
        seed_ = nextSeed | 1u;
    }
    // xorshift32
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The upper 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::random(FloatRange r) {
    return r.min + (r.max - r.min) * random01();
}

void ParticleSystem::spawn(int count) {
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    // Room for the whole effect at its first particle, so it does not grow a few at a time;
    // an effect allowed very many grows past the first few hundred as it needs.
    const auto firstRoom = static_cast<std::size_t>(std::min(maxParticles, 256));
    if (count > 0 && particles_.capacity() < firstRoom)
        particles_.reserve(firstRoom);
    if (count <= 0)
        return;
    // The emitter's place in the world, worked out once for the whole spawn.
    const bool inWorld = simulationSpace == Space::World;
    Vec3 origin, scale;
    Quat turn;
    if (inWorld) {
        const Transform::Pose pose = transform().pose();
        origin = pose.position;
        turn = pose.rotation;
        scale = pose.scale;
    }
    for (int i = 0; i < count; ++i) {
        Vec3 pos, dir;
        if (shape == Shape::Sphere) {
            do {
                dir = {random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1};
            } while (dir.sqrMagnitude() > 1.0f || dir.sqrMagnitude() < 1e-6f);
            pos = dir * shapeRadius;
            dir = dir.normalized();
        } else {
            const float theta = random01() * 2.0f * kPi;
            const float r = std::sqrt(random01());
            pos = {shapeRadius * r * std::cos(theta), shapeRadius * r * std::sin(theta), 0};
            // On a disc the spread grows towards the rim; from a point it fills the cone.
            const float spread = (shapeRadius > 0 ? r : std::sqrt(random01())) * shapeAngle;
            const float a = spread * kPi / 180.0f;
            dir = {std::sin(a) * std::cos(theta), std::sin(a) * std::sin(theta), std::cos(a)};
        }
        Particle p;
        p.velocity = dir * random(startSpeed);
        p.position = pos;
        if (inWorld) {
            p.position = origin + turn * Vec3::scale(scale, pos);
            p.velocity = turn * p.velocity;
        }
        p.lifetime = std::max(1e-3f, random(startLifetime));
        p.size = random(startSize);
        const float k = 1.0f - colorVariance * random01();
        p.color = {startColor.r * k, startColor.g * k, startColor.b * k, startColor.a};
        particles_.push_back(p);
    }
    setHotData(particles_.data(), particles_.size() * sizeof(Particle));
}

} // namespace eng
