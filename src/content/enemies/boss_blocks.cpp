// The boss blocks: the models "dozezar" and "zazivo"; the movements "charge" (the Dozezar's
// rushes at the ship) and "animated" (a state machine of clips, the Zazivo's); and the "boss"
// block, which makes an enemy a boss: its bar on screen, a grand explosion, a wider hit box, a
// shield and any number of weapons.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/drop_templates.hpp"
#include "content/enemies/animation_data.hpp"
#include "content/enemies/enemy_blocks.hpp"
#include "content/models/boss_models.hpp"
#include "enemies/boss_life.hpp"
#include "enemies/dozezar_charge.hpp"
#include "enemies/dozezar_shield.hpp"
#include "enemies/health.hpp"
#include "enemies/zazivo_behaviours.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"

namespace content::enemies {
namespace {

using eng::data::Object;
using eng::data::Value;

// Bounds for values read from the data. The seconds limit also serves, negated, as the lower bound
// of the idle timer.
constexpr float kMaxSeconds = 600.0f;
constexpr float kMaxSize = 20.0f;
constexpr std::size_t kMaxWeapons = 8;
constexpr int kMaxShieldPieces = 6;

// Moves a freshly made mesh into shared ownership, so that build steps can keep it and give the
// same one to each enemy they build.
std::shared_ptr<eng::Mesh> shared(eng::Mesh mesh) {
    return std::make_shared<eng::Mesh>(std::move(mesh));
}

// Adds a child of parent that draws one mesh. The name matters beyond debugging, because animation
// tracks find their target by it; at is the offset from the parent. The renderer is returned so
// that callers can reach its transform and hang further parts on it.
eng::MeshRenderer& part(eng::World& world, const char* name, eng::Transform& parent,
                        std::shared_ptr<eng::Mesh> mesh, eng::Material look, eng::Vec3 at = {}) {
    eng::GameObject& o = world.createObject(name, &parent);
    o.transform().localPosition = at;
    return o.addComponent<eng::MeshRenderer>(std::move(mesh), std::move(look));
}

// --- models

std::optional<BuildStep> readDozezarModel(Object& f, KindFigures&) {
    // Figures and meshes are made here, once, while the data is read. The returned step runs for
    // each enemy built and captures them by value, so it does not depend on f, which may be gone
    // by then.
    const float scale = f["scale"].number(1.0f, 0.1f, 10.0f);
    auto hull = shared(models::dozezarHull());
    auto lights = shared(models::dozezarLights());
    return [=](EnemyBuild& b) {
        eng::MeshRenderer& body =
            part(b.world, "Model", b.enemy.transform(), hull, models::dozezarMaterial());
        body.transform().localScale = {scale, scale, scale};
        // The lights hang on the body, not on the enemy, so they take its scale and follow it when
        // it moves.
        part(b.world, "Lights", body.transform(), lights,
             models::glowMaterial(models::kDozezarLightColor));
        b.model = &body;
    };
}

std::optional<BuildStep> readZazivoModel(Object& f, KindFigures&) {
    const float scale = f["scale"].number(1.0f, 0.1f, 10.0f);
    auto carapace = shared(models::zazivoCarapace());
    auto clawL = shared(models::zazivoClaw(false));
    auto clawR = shared(models::zazivoClaw(true));
    auto lights = shared(models::zazivoLights());
    return [=](EnemyBuild& b) {
        eng::MeshRenderer& body =
            part(b.world, "Model", b.enemy.transform(), carapace, models::zazivoMaterial());
        body.transform().localScale = {scale, scale, scale};
        // The claws are objects of their own, so that clips can swing them.
        part(b.world, "ClawL", body.transform(), clawL, models::zazivoMaterial(), {-1.7f, 0, 0.6f});
        part(b.world, "ClawR", body.transform(), clawR, models::zazivoMaterial(), {1.7f, 0, 0.6f});
        part(b.world, "Lights", body.transform(), lights,
             models::glowMaterial(models::kZazivoLightColor));
        // Hands the body to the rest of the build as the enemy's model.
        b.model = &body;
    };
}

// --- movements

std::optional<BuildStep> readCharge(Object& f, KindFigures&) {
    const float speed = f["speed"].number(0.25f, 0.01f, 10.0f);
    const float delay = f["delay"].number(3.0f, 0.1f, kMaxSeconds);
    // The step only copies the two figures into a new component, so enemies of one kind start with
    // equal values but share no state.
    return [=](EnemyBuild& b) {
        auto& charge = b.enemy.addComponent<DozezarCharge>();
        charge.speed = speed;
        charge.delay = delay;
    };
}

// Matches a behaviour's kind to a factory for readController. What is returned is a function, not
// an instance: each call makes a new behaviour, so bosses that share a controller need not share
// behaviour objects. An unknown kind gives nothing, which readController reports.
std::optional<eng::anim::BehaviourFactory> zazivoBehaviour(std::string_view kind, Object& f) {
    if (kind == "DidaZazivoArrivalBehaviour")
        return [] { return std::make_unique<DidaZazivoArrivalBehaviour>(); };
    if (kind == "DidaZazivoChargeBehaviour")
        return [] { return std::make_unique<DidaZazivoChargeBehaviour>(); };
    if (kind == "DidaZazivoIdleBehaviour") {
        // Read now and captured by value, because the factory runs later, when the fields may no
        // longer exist.
        const float timer = f["timer"].number(0.0f, -kMaxSeconds, kMaxSeconds);
        return [timer] {
            auto idle = std::make_unique<DidaZazivoIdleBehaviour>();
            idle->timer = timer;
            return idle;
        };
    }
    return std::nullopt;
}

// The state machine is read once, and all enemies built by this step point to the same one. It is
// held as const, so an Animator can't change it for the others through this pointer.
std::optional<BuildStep> readAnimated(Object& f, KindFigures&) {
    std::shared_ptr<const eng::anim::Controller> controller = readController(f, zazivoBehaviour);
    return [controller](EnemyBuild& b) {
        b.enemy.addComponent<eng::anim::Animator>().controller = controller;
    };
}

// --- the boss block

// Where a shot is swallowed: a quick ring of cyan sparks around a flash.
eng::Template shieldSpark() {
    return {"ShieldSpark", [](eng::World& w) -> eng::GameObject& {
                eng::GameObject& o = w.createObject("ShieldSpark");
                auto& p = o.addComponent<eng::ParticleSystem>();
                p.looping = false;
                p.duration = 0.3f;
                p.rateOverTime = 0;
                // All 20 sparks start at time 0, and maxParticles matches that count; a larger
                // burst needs both numbers raised. The longest lifetime is 0.3 seconds, just under
                // the default fxTime of 0.35.
                p.bursts = {{0.0f, 20}};
                p.maxParticles = 20;
                p.shape = eng::ParticleSystem::Shape::Sphere;
                p.shapeRadius = 0.2f;
                p.startSpeed = {2.0f, 5.0f};
                p.startLifetime = {0.15f, 0.3f};
                p.startSize = {0.4f, 0.8f};
                p.startColor = {0.55f, 0.95f, 1.3f, 1};
                p.drag = 3.0f;
                p.colorOverLifetimeEnd = {0.3f, 0.6f, 1.0f, 0};
                return o;
            }};
}

// Five of the ordinary explosions over the boss's body.
eng::Template bossExplosion(float spread) {
    return {"BossExplosion", [spread](eng::World& w) -> eng::GameObject& {
                eng::GameObject& root = w.createObject("BossExplosion");
                // The ordinary explosion is looked up when this one is built, not when the boss is
                // read, so registerDropTemplates may run later than the reading. If it isn't
                // found, the root is returned without children.
                if (const eng::Template* one = w.templates().find(kExplosionTemplate))
                    for (const eng::Vec3 at :
                         {eng::Vec3{0, 0, 0}, eng::Vec3{-spread, 0, 0.3f},
                          eng::Vec3{spread, 0, -0.3f}, eng::Vec3{0.3f, 0, spread * 0.7f},
                          eng::Vec3{-0.3f, 0, -spread * 0.7f}})
                        w.instantiate(*one, at, eng::Quat::identity(), &root.transform());
                return root;
            }};
}

// Defaults for a shield block that leaves keys out; readBoss passes each one as the fallback for
// its key.
struct ShieldValues {
    float radius = 3.3f;
    int pieces = 2;
    float arc = 100.0f;       // degrees each piece covers
    float turnSeconds = 8.0f; // one whole turn
    float fxTime = 0.35f;
};

// Builds a controller with one looping state that turns the pivot. No triggers or transitions are
// needed, since the state never has to be left.
std::shared_ptr<const eng::anim::Controller> turning(float seconds) {
    auto c = std::make_shared<eng::anim::Controller>();
    eng::anim::Clip turn;
    turn.name = "Turn";
    turn.length = seconds;
    turn.loop = true;
    eng::anim::Track track;
    // Must equal the name addShield gives the pivot object, or the track has nothing to turn.
    track.target = "ShieldPivot";
    // The turn goes from 0 to 360 degrees about Y, which is the same pose at both ends, so the
    // loop has no visible jump. With the default of 8 seconds that is 45 degrees a second.
    track.rotation = {{0.0f, {0, 0, 0}}, {seconds, {0, 360, 0}}};
    turn.tracks.push_back(std::move(track));
    c->addState("Guard", c->addClip(std::move(turn)));
    return c;
}

// Places the pieces on a circle around a pivot and lets an Animator on the enemy turn that pivot.
// The pieces need no motion of their own: as children of the pivot they keep their spacing while
// it turns. Mesh, controller and spark are shared between bosses, while the pivot, the pieces and
// their colliders are made for each one.
void addShield(EnemyBuild& b, const ShieldValues& s, const std::shared_ptr<eng::Mesh>& arc,
               const std::shared_ptr<const eng::anim::Controller>& turn,
               const eng::Template& spark) {
    eng::GameObject& pivot = b.world.createObject("ShieldPivot", &b.enemy.transform());
    // The chord is the straight width between the ends of an arc, and the sagitta is how far its
    // middle bulges beyond that line. For radius 3.3 and 100 degrees, half is 50 degrees, the
    // chord about 5.06 and the sagitta about 1.18.
    const float half = s.arc * 0.5f * 3.14159265f / 180.0f;
    const float chord = 2.0f * s.radius * std::sin(half);
    const float sagitta = s.radius * (1.0f - std::cos(half));
    for (int i = 0; i < s.pieces; ++i) {
        // Even spacing: 2 pieces stand at 0 and 180 degrees, 3 at 0, 120 and 240.
        const float degrees = 360.0f * static_cast<float>(i) / static_cast<float>(s.pieces);
        const float a = degrees * 3.14159265f / 180.0f;
        eng::GameObject& piece = b.world.createObject("Shield", &pivot.transform());
        // Angle 0 lies on +Z. The rotation uses the same angle, so each piece's own +Z points away
        // from the boss; the box below relies on that.
        piece.transform().localPosition = {s.radius * std::sin(a), 0, s.radius * std::cos(a)};
        piece.transform().localRotation = eng::Quat::euler(0, degrees, 0);
        piece.addComponent<eng::MeshRenderer>(
            arc, models::glowMaterial(models::kDozezarShieldColor, true));
        auto& box = piece.addComponent<eng::BoxCollider>();
        box.isTrigger = true;
        // The piece's origin is the middle of the arc and its ends lie a sagitta further in, so
        // the box is that much deeper and moved back by half of it. With a sagitta of 1.18 it
        // reaches from about z -1.38 to 0.2, which leaves 0.2 to spare on both sides of the curve.
        box.size = {chord, 1.2f, 0.4f + sagitta};
        box.center = {0, 0, -sagitta * 0.5f};
        auto& shield = piece.addComponent<DozezarShield>();
        shield.shieldFx = spark;
        shield.fxTime = s.fxTime;
    }
    // The Animator sits on the enemy, not on the pivot, because the track's target is named from
    // there.
    b.enemy.addComponent<eng::anim::Animator>().controller = turn;
}

// Reads the whole boss block up front and returns one step that applies it. Optional parts are
// kept as optionals or null pointers, so the step adds only what the data asked for.
std::optional<BuildStep> readBoss(Object& f, KindFigures&) {
    const std::string english = f["name"].text("BOSS");
    // The English name is the fallback, so a boss with no French name shows the same one in both
    // languages.
    const std::string french = f["nameFr"].text(english);
    const float spread = f["explosionSpread"].number(1.8f, 0.0f, kMaxSize);
    std::optional<eng::Vec3> hitBox;
    // Tested for presence because a missing hit box means that no extra collider is added, which a
    // default size could not express.
    if (Value v = f["hitBox"]; v.present())
        hitBox = v.vec3({1, 1, 1}, kMaxSize);
    const eng::Vec3 hitBoxCentre = f["hitBoxCenter"].vec3({}, kMaxSize);

    std::optional<ShieldValues> shield;
    if (std::optional<Object> s = f["shield"].object()) {
        ShieldValues v;
        v.radius = (*s)["radius"].number(v.radius, 0.5f, kMaxSize);
        v.pieces = (*s)["pieces"].whole(v.pieces, 1, kMaxShieldPieces);
        // The number of pieces has to be read first, since it limits the arc to an equal share of
        // the circle: 180 degrees for 2 pieces, 120 for 3, 60 for 6.
        v.arc = (*s)["arc"].number(v.arc, 5.0f, 360.0f / static_cast<float>(v.pieces));
        v.turnSeconds = (*s)["turnSeconds"].number(v.turnSeconds, 0.2f, kMaxSeconds);
        v.fxTime = (*s)["fxTime"].number(v.fxTime, 0.0f, 10.0f);
        shield = v;
    }
    // Both stay null without a shield; the step uses them only after testing shield.
    auto arc = shield ? shared(models::dozezarShieldArc(shield->radius, shield->arc)) : nullptr;
    auto turn = shield ? turning(shield->turnSeconds) : nullptr;

    // Each weapon is a weapon block of its own, read by the weapon blocks' readers.
    std::vector<BuildStep> weapons;
    for (const Value& item : f["weapons"].items(kMaxWeapons)) {
        std::optional<Object> w = item.object();
        if (!w)
            continue;
        const std::string kind = (*w)["kind"].text("");
        const BlockReader* reader = enemyBlocks().find("weapon", kind);
        // An unknown kind costs only that weapon; the boss and its other weapons are kept.
        if (reader == nullptr) {
            (*w)["kind"].problem("\"" + kind + "\" is not a kind of weapon (known: " + [] {
                // Lists the registered kinds, each in quotes and separated by commas, so that the
                // message shows what could have been written.
                std::string known;
                for (const std::string& k : enemyBlocks().kinds("weapon"))
                    known += (known.empty() ? "\"" : ", \"") + k + "\"";
                return known.empty() ? std::string("none") : known;
            }() + "); left out");
            continue;
        }
        // A weapon reader needs somewhere to put its figures. Those of a boss's weapons go into
        // this throwaway object and don't reach the figures of the boss's kind.
        KindFigures unused;
        if (std::optional<BuildStep> step = (*reader)(*w, unused))
            weapons.push_back(std::move(*step));
    }

    // Made once, shared by every copy of the boss.
    const eng::Template explosion = bossExplosion(spread), spark = shieldSpark();
    // Captures copies of all it needs, because it runs long after f is gone and once for each boss
    // built.
    return [=](EnemyBuild& b) {
        // The boss settings are applied to a Health that is already on the enemy. Without one they
        // are skipped, and the rest of the block still runs.
        if (Health* health = b.enemy.getComponent<Health>()) {
            health->isABoss = true;
            health->fxExplosion = explosion;
        }
        if (hitBox) {
            // Added as a further collider; those already on the enemy are left in place.
            auto& box = b.enemy.addComponent<eng::BoxCollider>();
            box.isTrigger = true;
            box.size = *hitBox;
            box.center = hitBoxCentre;
        }
        if (shield)
            addShield(b, *shield, arc, turn, spark);
        // Steps run in the order of the data, on the same enemy, as if each weapon were a block of
        // its own.
        for (const BuildStep& weapon : weapons)
            weapon(b);
        auto& life = b.enemy.addComponent<BossLife>();
        life.englishName = english;
        life.frenchName = french;
    };
}

} // namespace

// Makes the boss kinds known to the registry, so it has to run before enemy data that names them
// is read.
void addBossBlocks(BlockRegistry& registry) {
    registry.add("model", "dozezar", readDozezarModel);
    registry.add("model", "zazivo", readZazivoModel);
    registry.add("movement", "charge", readCharge);
    registry.add("movement", "animated", readAnimated);
    // Last, so that it finds the health, the model and the body in place.
    registry.addBlock({"boss", false, false, false});
    // The empty kind stands for a block that has just one form, so the data needs no "kind" for
    // it.
    registry.add("boss", "", readBoss);
}

} // namespace content::enemies
