/*
 * Keeps the table that leads from a block name and a kind name to a reader, and holds the readers
 * for the body, the model and the health. Work is split in two: a reader takes its fields once and
 * returns a step that holds plain values, and that step later adds components to each copy. The
 * steps of one copy share an EnemyBuild, so their order matters: the health step uses the renderer
 * that the model step left there.
 */
#include "content/enemies/enemy_blocks.hpp"

#include <algorithm>

#include "audio/audio_dida_hit.hpp"
#include "content/drop_templates.hpp"
#include "content/enemy_models.hpp"
#include "content/models/enemy_meshes.hpp"
#include "enemies/damage_by_collision.hpp"
#include "enemies/health.hpp"
#include "enemies/on_hit_effect.hpp"
#include "enemies/spawn_info.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace content::enemies {

// The order of these calls is the order in which readKind reads the blocks, and so the order of
// the build steps.
void BlockRegistry::addBlock(Block block) {
    blocks_.push_back(std::move(block));
}

// The block name is copied, so the entry does not depend on the caller's text.
void BlockRegistry::add(std::string_view block, std::string kind, BlockReader reader) {
    entries_.push_back({std::string(block), std::move(kind), std::move(reader)});
}

// The first match wins, so adding the same pair again does not replace the earlier reader. The
// pointer leads into entries_, and a later add() can move that storage; use it before adding more.
const BlockReader* BlockRegistry::find(std::string_view block, std::string_view kind) const {
    for (const Entry& e : entries_)
        if (e.block == block && e.kind == kind)
            return &e.reader;
    return nullptr;
}

// Names come in the order they were added. A block without kinds yields one empty string, an
// unknown block an empty list.
std::vector<std::string> BlockRegistry::kinds(std::string_view block) const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (e.block == block)
            out.push_back(e.kind);
    return out;
}

namespace {

using eng::data::Object;

// Limits that keep a slip of the keyboard (a million stones per enemy) out of the game.
constexpr int kMaxHitPoints = 1000000;
constexpr int kMaxStones = 500;
constexpr int kMaxKillCredit = 1000;

// The enemy's own object: its tag, its body and trigger, its hit sound and what every enemy
// carries for the spawner and the ramming contact.
std::optional<BuildStep> readBody(Object& f, KindFigures&) {
    const float radius = f["radius"].number(0.5f, 0.05f, 20.0f);
    const bool fullDamage = f["fullDamageOnHit"].flag(true);
    // Captured by value, because the step runs long after the fields have been read.
    return [=](EnemyBuild& b) {
        b.enemy.setTag("Enemies");
        // Enemies face the ship, down the screen.
        b.enemy.transform().localRotation = eng::Quat::euler(0, 180, 0);
        // The drift movement looks this component up and does nothing without it, so the body step
        // must come before the movement step.
        b.enemy.addComponent<eng::Rigidbody>();
        auto& body = b.enemy.addComponent<eng::SphereCollider>();
        body.radius = radius;
        body.isTrigger = true;
        b.enemy.addComponent<eng::AudioSource>().outputGroup = "Effects";
        setEnemyHitClips(b.enemy.addComponent<AudioDidaHit>().hit);
        b.enemy.addComponent<SpawnInfo>();
        b.enemy.addComponent<DamageByCollision>().fullDamageOnHit = fullDamage;
    };
}

// The shape in a kind's own colours: `color` for the body, `accent` for the fighter's trim or
// the saucer's dome; without either, the shape's usual colours.
std::shared_ptr<eng::Mesh> colouredModel(const std::string& shape, Object& f) {
    // One colour is enough to leave the usual model: a saucer with just `color` takes its dome
    // from the default accent below.
    if (!f["color"].present() && !f["accent"].present())
        return enemyModel(shape);
    if (shape == "saucer") {
        const eng::Color body = f["color"].color({0.45f, 0.5f, 0.55f, 1});
        return std::make_shared<eng::Mesh>(
            models::enemySaucer(body, f["accent"].color({0.4f, 1.0f, 0.6f, 1})));
    }
    if (shape == "mine")
        return std::make_shared<eng::Mesh>(
            models::enemyMine(f["color"].color({0.6f, 0.3f, 0.8f, 1})));
    // Every shape other than the saucer and the mine ends here; among the registered ones that is
    // the fighter.
    const eng::Color body = f["color"].color({0.75f, 0.2f, 0.2f, 1});
    return std::make_shared<eng::Mesh>(
        models::enemyFighter(body, f["accent"].color({0.3f, 0.08f, 0.1f, 1})));
}

BlockReader modelOf(std::string shape) {
    return [shape](Object& f, KindFigures&) -> std::optional<BuildStep> {
        const float scale = f["scale"].number(1.0f, 0.1f, 10.0f);
        // One mesh for every copy; each copy gets a material of its own for its flash.
        std::shared_ptr<eng::Mesh> mesh = colouredModel(shape, f);
        return [mesh, scale](EnemyBuild& b) {
            // Left in the shared build for the health step, which hands the same renderer to
            // OnHitEffect.
            b.model = addEnemyModel(b.world, b.enemy, mesh);
            if (eng::MeshRenderer* r = b.model.get())
                r->transform().localScale = {scale, scale, scale};
        };
    };
}

// The figures passed in serve as defaults and are overwritten at once, so they can be read without
// building an enemy. An empty health block keeps 1 hit point, 0 stones and a kill credit of 1.
std::optional<BuildStep> readHealth(Object& f, KindFigures& figures) {
    figures.hitPoints = f["hitPoints"].whole(figures.hitPoints, 1, kMaxHitPoints);
    figures.stones = f["stones"].whole(figures.stones, 0, kMaxStones);
    figures.killCredit = f["killCredit"].whole(figures.killCredit, 0, kMaxKillCredit);
    // A scratch component that supplies OnHitEffect's own defaults; a flash field that is not
    // given keeps them.
    OnHitEffect flash;
    if (std::optional<Object> fl = f["flash"].object()) {
        flash.flashColor = (*fl)["color"].color(flash.flashColor);
        flash.normalColor = (*fl)["normalColor"].color(flash.normalColor);
        flash.flashDelay = (*fl)["delay"].number(flash.flashDelay, 0.0f, 1.0f);
        flash.timesToFlash = (*fl)["times"].whole(flash.timesToFlash, 0, 20);
    }
    // A copy, since `figures` refers to a kind that is still being put together and will not stay
    // at that address.
    const KindFigures kind = figures;
    return [kind, flashColor = flash.flashColor, normalColor = flash.normalColor,
            delay = flash.flashDelay, times = flash.timesToFlash](EnemyBuild& b) {
        auto& health = b.enemy.addComponent<Health>();
        health.MaxHealth = kind.hitPoints;
        health.ruvuruzavsNumber = kind.stones;
        health.victoryCountValue = kind.killCredit;
        // Templates are looked up when a copy is built, as there is no world at reading time. If
        // one is not found, the component's field is left alone.
        if (const eng::Template* fx = b.world.templates().find(kExplosionTemplate))
            health.fxExplosion = *fx;
        if (const eng::Template* stone = b.world.templates().find(kStoneTemplate))
            health.ruvuruzavs = *stone;
        auto& onHit = b.enemy.addComponent<OnHitEffect>();
        onHit.gameMesh = b.model;
        onHit.flashColor = flashColor;
        onHit.normalColor = normalColor;
        onHit.flashDelay = delay;
        onHit.timesToFlash = times;
    };
}

// The three flags are required, hasKinds and implicit. Body is {false, false, true}: it may be
// missing, has no "kind" key, and is then built from defaults, which gives a trigger radius of
// 0.5.
BlockRegistry makeRegistry() {
    BlockRegistry r;
    r.addBlock({"body", false, false, true});
    r.addBlock({"model", true, true, false});
    r.addBlock({"health", true, false, false});
    r.addBlock({"movement", false, true, false});
    r.addBlock({"weapon", false, true, false});
    r.addBlock({"drops", false, true, false});
    // The empty kind matches the empty name that readBlock looks up for a block without kinds.
    r.add("body", "", readBody);
    for (const char* shape : {"fighter", "saucer", "mine"})
        r.add("model", shape, modelOf(shape));
    r.add("health", "", readHealth);
    addMovementBlocks(r);
    addWeaponBlocks(r);
    addBossBlocks(r);
    return r;
}

} // namespace

BlockRegistry& enemyBlocks() {
    // Built on the first call; later calls return the same registry.
    static BlockRegistry registry = makeRegistry();
    return registry;
}

} // namespace content::enemies
