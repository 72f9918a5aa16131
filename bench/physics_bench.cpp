// One physics fixed step over a play field of moving trigger bodies: bullets streaming up the
// field through slower enemies coming down, as in a busy wave, all inside the escape boundary
// (a trigger box round the field, as the levels have). The game plays on the x-z plane. Bodies
// that leave the field come back in at the other end, so the scene stays as crowded for the
// whole run.
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Enemies listen for hits, as the game's do.
class HitCounter : public eng::Component {
public:
    void onTriggerEnter(eng::Collider&) override { ++hits; }
    void onTriggerExit(eng::Collider&) override { ++exits; }
    long hits = 0, exits = 0;
};

class Field {
public:
    // `count` bodies, one in `enemyEvery` of them an enemy, over `width` x `depth` units.
    Field(int count, int enemyEvery, float width, float depth)
        : width_(width)
        , depth_(depth) {
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> x(-width / 2, width / 2), z(-depth / 2, depth / 2),
            unit(0, 1);
        eng::GameObject& boundary = world.createObject("Boundary");
        auto& box = boundary.addComponent<eng::BoxCollider>();
        box.size = {width + 2, 10, depth + 2};
        box.isTrigger = true;
        for (int i = 0; i < count; ++i) {
            const bool isEnemy = i % enemyEvery == 0;
            eng::GameObject& o = world.createObject(isEnemy ? "enemy" : "bullet");
            o.transform().localPosition = {x(rng), 0, z(rng)};
            auto& c = o.addComponent<eng::SphereCollider>();
            c.isTrigger = true;
            auto& b = o.addComponent<eng::Rigidbody>();
            if (isEnemy) {
                c.radius = 0.4f + 0.2f * unit(rng);
                b.velocity = {2 * unit(rng) - 1, 0, -1 - unit(rng)};
                o.addComponent<HitCounter>();
            } else {
                c.radius = 0.1f;
                b.velocity = {0.5f * unit(rng) - 0.25f, 0, 10 + 4 * unit(rng)};
            }
            bodies_.push_back(&b);
            specs.push_back({o.transform().localPosition, b.velocity, c.radius, isEnemy});
        }
    }

    void wrap() {
        for (eng::Rigidbody* b : bodies_) {
            eng::Vec3 p = b->transform().localPosition;
            p.x = wrapped(p.x, width_);
            p.z = wrapped(p.z, depth_);
            b->transform().localPosition = p;
        }
    }

    struct Spec {
        eng::Vec3 position, velocity;
        float radius;
        bool enemy;
    };
    float width() const { return width_; }
    float depth() const { return depth_; }

    eng::World world;
    std::vector<Spec> specs; // the bodies as made, for a copy in another engine

private:
    static float wrapped(float v, float span) {
        return v - span * std::floor((v + span / 2) / span);
    }
    float width_, depth_;
    std::vector<eng::Rigidbody*> bodies_;

public:
    static float wrap(float v, float span) { return wrapped(v, span); }
};

void runSteps(benchmark::State& state, Field& field) {
    eng::PhysicsWorld& physics = eng::physics(field.world);
    physics.fixedStep(field.world); // the first step finds every starting overlap
    double contacts = 0, events = 0, candidates = 0;
    int steps = 0;
    for (auto _ : state) {
        physics.fixedStep(field.world);
        contacts += static_cast<double>(physics.lastStep().contacts);
        events += static_cast<double>(physics.lastStep().events);
        candidates += static_cast<double>(physics.lastStep().candidatePairs);
        if (++steps % 25 == 0) {
            state.PauseTiming();
            field.wrap();
            state.ResumeTiming();
        }
    }
    state.counters["contacts"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
    state.counters["events"] = benchmark::Counter(events, benchmark::Counter::kAvgIterations);
    state.counters["candidates"] =
        benchmark::Counter(candidates, benchmark::Counter::kAvgIterations);
    state.counters["cell"] = physics.lastStep().cellSize;
}

// The phone field holds 2,000 bodies over 20 x 36 units, one in eight an enemy; other counts
// keep that density on a field scaled to match, so the time should grow in step with the count.
void BM_PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const float scale = std::sqrt(static_cast<float>(count) / 2000.0f);
    Field field(count, 8, 20 * scale, 36 * scale);
    runSteps(state, field);
    state.SetComplexityN(count);
}
BENCHMARK(BM_PhysicsStep)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A swarm: one body in four an enemy, so enemies cover half the field and most bullets are
// inside one at any time.
void BM_PhysicsStepSwarm(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), 4, 20, 36);
    runSteps(state, field);
}
BENCHMARK(BM_PhysicsStepSwarm)->Arg(2000)->Unit(benchmark::kMillisecond);

// Everything on the one phone field: more overlaps per body as the count grows.
void BM_PhysicsStepCrowdedField(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), 8, 20, 36);
    runSteps(state, field);
}
BENCHMARK(BM_PhysicsStepCrowdedField)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The same field in Box2D 2.4: the game's x-z plane as Box2D's x-y, every body a dynamic body
// with one sensor circle (Box2D pairs no two kinematic bodies), the boundary a static sensor
// box, no gravity. Bullets and enemies meet each other and the boundary, nothing else, as the
// collision layers have it.
class Box2dField : public b2ContactListener {
public:
    enum : std::uint16_t { kBoundary = 1, kEnemy = 2, kShot = 4 };

    explicit Box2dField(const Field& field)
        : world_(b2Vec2(0, 0)) {
        world_.SetContactListener(this);
        b2BodyDef boundaryDef;
        b2Body* boundary = world_.CreateBody(&boundaryDef);
        b2PolygonShape box;
        box.SetAsBox((field.width() + 2) / 2, (field.depth() + 2) / 2);
        b2FixtureDef boxFixture;
        boxFixture.shape = &box;
        boxFixture.isSensor = true;
        boxFixture.filter.categoryBits = kBoundary;
        boxFixture.filter.maskBits = kEnemy | kShot;
        boundary->CreateFixture(&boxFixture);
        for (const Field::Spec& s : field.specs) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(s.position.x, s.position.z);
            def.linearVelocity.Set(s.velocity.x, s.velocity.z);
            def.gravityScale = 0;
            b2Body* body = world_.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = s.radius;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.isSensor = true;
            fixture.filter.categoryBits = s.enemy ? kEnemy : kShot;
            fixture.filter.maskBits = s.enemy ? (kBoundary | kShot) : (kBoundary | kEnemy);
            body->CreateFixture(&fixture);
            bodies_.push_back(body);
        }
    }

    void step(float dt) { world_.Step(dt, 8, 3); }
    void wrap(float width, float depth) {
        for (b2Body* b : bodies_) {
            const b2Vec2 p = b->GetPosition();
            b->SetTransform({Field::wrap(p.x, width), Field::wrap(p.y, depth)}, 0);
        }
    }
    std::size_t contacts() const { return static_cast<std::size_t>(world_.GetContactCount()); }

    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
    long events = 0;

private:
    b2World world_;
    std::vector<b2Body*> bodies_;
};

// Our fixed step against Box2D's on the same bodies, one after the other in each iteration.
// The time shown is ours; `ratio` is Box2D's time over ours (target: at least 2).
void BM_PhysicsStepBesideBox2D(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int count = static_cast<int>(state.range(0));
    const float scale = std::sqrt(static_cast<float>(count) / 2000.0f);
    Field field(count, 8, 20 * scale, 36 * scale);
    Box2dField other(field);
    eng::PhysicsWorld& physics = eng::physics(field.world);
    const float dt = field.world.time().fixedDeltaTime;
    physics.fixedStep(field.world);
    other.step(dt);
    double ours = 0, theirs = 0, ourContacts = 0, theirContacts = 0;
    int steps = 0;
    for (auto _ : state) {
        Clock::time_point t = Clock::now();
        physics.fixedStep(field.world);
        const double a = std::chrono::duration<double>(Clock::now() - t).count();
        t = Clock::now();
        other.step(dt);
        const double b = std::chrono::duration<double>(Clock::now() - t).count();
        ours += a;
        theirs += b;
        ourContacts += static_cast<double>(physics.lastStep().contacts);
        theirContacts += static_cast<double>(other.contacts());
        state.SetIterationTime(a);
        if (++steps % 25 == 0) {
            field.wrap();
            other.wrap(field.width(), field.depth());
        }
    }
    state.counters["ratio"] = theirs / ours;
    state.counters["box2d_ms"] = 1e3 * theirs / steps;
    state.counters["contacts"] = ourContacts / steps;
    state.counters["box2d_contacts"] = theirContacts / steps;
}
BENCHMARK(BM_PhysicsStepBesideBox2D)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
