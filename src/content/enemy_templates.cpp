/*
 * Reads the enemy list from enemies.json and registers one template per usable entry, under that
 * entry's name. registerEnemyTemplates adds the drop templates, then stores a small function for
 * each EnemyStats it gets from enemyStats. buildEnemy assembles the object only when such a
 * function is called, so the drops are looked up at that later moment, while stats and mesh are
 * already fixed at registration.
 */
#include "content/enemy_templates.hpp"

#include <memory>

#include "audio/audio_dida_hit.hpp"
#include "content/data_json.hpp"
#include "content/drop_templates.hpp"
#include "content/enemy_models.hpp"
#include "enemies/damage_by_collision.hpp"
#include "enemies/health.hpp"
#include "enemies/on_hit_effect.hpp"
#include "enemies/spawn_info.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace content {

std::vector<EnemyStats> enemyStats() {
    data::Reader file("enemies.json");
    std::vector<EnemyStats> out;
    auto list = file.root().find("enemies");
    if (list == file.root().end() || !list->is_array()) {
        // Reported only while the reader is still ok, so a file that has already failed does not
        // get a second message about its list.
        if (file.ok())
            file.problem("enemies", "must be a list of enemies");
        return out;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        // The path used in messages, counted from zero: a bad speed in the third entry is reported
        // at "enemies[2].speed".
        const std::string at = "enemies[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            file.problem(at, "must be an object");
            continue;
        }
        EnemyStats s;
        s.name = file.text(e, "name", "", at + ".name");
        // The name becomes the template's key, so an entry without one could not be loaded by
        // anything and is dropped before its other fields are read.
        if (s.name.empty()) {
            file.problem(at, "has no name; left out");
            continue;
        }
        // Each read passes the field's current value as the fallback, which makes the initialisers
        // in EnemyStats the one place where defaults are set.
        s.maxHealth = file.whole(e, "maxHealth", s.maxHealth, at + ".maxHealth");
        s.ruvuruzavs = file.whole(e, "ruvuruzavs", s.ruvuruzavs, at + ".ruvuruzavs");
        s.victoryCountValue =
            file.whole(e, "victoryCountValue", s.victoryCountValue, at + ".victoryCountValue");
        s.speed = file.number(e, "speed", s.speed, at + ".speed");
        s.radius = file.number(e, "radius", s.radius, at + ".radius");
        s.model = file.text(e, "model", s.model, at + ".model");
        s.fullDamageOnHit =
            file.flag(e, "fullDamageOnHit", s.fullDamageOnHit, at + ".fullDamageOnHit");
        out.push_back(std::move(s));
    }
    return out;
}

namespace {

eng::GameObject& buildEnemy(eng::World& world, const EnemyStats& s,
                            const std::shared_ptr<eng::Mesh>& model) {
    eng::GameObject& enemy = world.createObject(s.name);
    enemy.setTag("Enemies");
    // Enemies face the ship, down the screen, and drift that way.
    enemy.transform().localRotation = eng::Quat::euler(0, 180, 0);
    // Down the screen is -z: a speed of 2 gives the velocity {0, 0, -2}, and a negative speed
    // would send the enemy up instead.
    enemy.addComponent<eng::Rigidbody>().velocity = {0, 0, -s.speed};
    auto& body = enemy.addComponent<eng::SphereCollider>();
    body.radius = s.radius;
    body.isTrigger = true;

    auto& source = enemy.addComponent<eng::AudioSource>();
    source.outputGroup = "Effects";
    auto& hitSound = enemy.addComponent<AudioDidaHit>();
    hitSound.hit = enemyHitClips();

    auto& health = enemy.addComponent<Health>();
    health.MaxHealth = s.maxHealth;
    health.ruvuruzavsNumber = s.ruvuruzavs;
    health.victoryCountValue = s.victoryCountValue;
    // A template that is not registered comes back as null; the Health field then keeps its
    // default and the enemy is still built.
    if (const eng::Template* fx = world.templates().find(kExplosionTemplate))
        health.fxExplosion = *fx;
    if (const eng::Template* stone = world.templates().find(kStoneTemplate))
        health.ruvuruzavs = *stone;

    enemy.addComponent<SpawnInfo>();
    enemy.addComponent<DamageByCollision>().fullDamageOnHit = s.fullDamageOnHit;
    // The hit effect gets the renderer just made for this copy, not the mesh, which all enemies of
    // this template share.
    enemy.addComponent<OnHitEffect>().gameMesh = addEnemyModel(world, enemy, model);
    return enemy;
}

} // namespace

void registerEnemyTemplates(eng::World& world) {
    eng::TemplateLibrary& library = world.templates();
    // First, so that the enemies below find their drops.
    registerDropTemplates(world);
    for (EnemyStats& s : enemyStats())
        library.add({s.name, [s, model = enemyModel(s.model)](eng::World& w) -> eng::GameObject& {
                         // The closure owns a copy of the stats and a share of the mesh, so it
                         // outlives the list the loop walks. The mesh is made once, when the
                         // closure is created, and not per spawned enemy.
                         return buildEnemy(w, s, model);
                     }});
}

} // namespace content
