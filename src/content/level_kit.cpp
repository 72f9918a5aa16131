/*
 * Builds the parts of a level scene that come from its JSON file. Each function takes the open
 * reader, looks up its own section and writes into components or new objects. Missing or malformed
 * data does not stop the scene: the affected values keep their defaults, and most such cases are
 * reported through the reader or the log. The functions do not depend on one another's results,
 * but the objects they make carry fixed names and tags.
 */
#include "content/level_kit.hpp"

#include <string>

#include "content/data_files.hpp"
#include "content/scene_kit.hpp"
#include "enemies/spawn_enemy.hpp"
#include "enemies/trigger_collider_destroy.hpp"
#include "flow/difficulty_modifier.hpp"
#include "flow/store_keys.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "player/power_up.hpp"

namespace content::level {

using nlohmann::json;

// A level without a "difficulty" object is accepted silently and leaves all the modifiers as they
// were.
void fillDifficulty(data::Reader& level, DifficultyModifier& m) {
    auto it = level.root().find("difficulty");
    if (it == level.root().end() || !it->is_object())
        return;
    const json& d = *it;
    // Passes the field's current value as the fallback and builds the message path from the key,
    // such as "difficulty.dModH_Speed". The second helper does the same for the two whole-number
    // drop modifiers.
    auto f = [&](const char* key, float& field) {
        field = level.number(d, key, field, std::string("difficulty.") + key);
    };
    auto i = [&](const char* key, int& field) {
        field = level.whole(d, key, field, std::string("difficulty.") + key);
    };
    f("dModH_MaxHealth", m.dModH_MaxHealth);
    i("dModH_RuvuruzavDrop", m.dModH_RuvuruzavDrop);
    f("dModH_AttackDelay", m.dModH_AttackDelay);
    f("dModH_AttackSpeed", m.dModH_AttackSpeed);
    f("dModH_BulletVelocity", m.dModH_BulletVelocity);
    f("dModH_BulletStrength", m.dModH_BulletStrength);
    f("dModH_Speed", m.dModH_Speed);
    f("dModI_MaxHealth", m.dModI_MaxHealth);
    i("dModI_RuvuruzavDrop", m.dModI_RuvuruzavDrop);
    f("dModI_AttackDelay", m.dModI_AttackDelay);
    f("dModI_AttackSpeed", m.dModI_AttackSpeed);
    f("dModI_BulletVelocity", m.dModI_BulletVelocity);
    f("dModI_BulletStrength", m.dModI_BulletStrength);
    f("dModI_Speed", m.dModI_Speed);
}

// Works through a table that pairs each difficulty with pointers to its three quotas and three
// store keys in the component, so one loop serves all nine. A new difficulty needs a row here as
// well as the matching fields.
void fillQuotas(data::Reader& level, std::string_view levelName, VictoryConditions& v) {
    struct Row {
        const char* name;
        keys::Difficulty difficulty;
        int* quota[3];
        std::string* key[3];
    };
    Row rows[] = {
        {"Normal",
         keys::Difficulty::Normal,
         {&v.v_NormalQuota1S, &v.v_NormalQuota2S, &v.v_NormalQuota3S},
         {&v._NormalVictoryKey1Star, &v._NormalVictoryKey2Star, &v._NormalVictoryKey3Star}},
        {"Hard",
         keys::Difficulty::Hard,
         {&v.v_HardQuota1S, &v.v_HardQuota2S, &v.v_HardQuota3S},
         {&v._HardVictoryKey1Star, &v._HardVictoryKey2Star, &v._HardVictoryKey3Star}},
        {"Insane",
         keys::Difficulty::Insane,
         {&v.v_InsaneQuota1S, &v.v_InsaneQuota2S, &v.v_InsaneQuota3S},
         {&v._InsaneVictoryKey1Star, &v._InsaneVictoryKey2Star, &v._InsaneVictoryKey3Star}},
    };
    auto quotas = level.root().find("quotas");
    for (Row& row : rows) {
        // The keys depend only on the level and difficulty, so they are written before the file is
        // checked and exist even for a level without quotas. The index runs from 0 to 2, while the
        // key function takes stars 1 to 3.
        for (int star = 0; star < 3; ++star)
            *row.key[star] = keys::levelStarQuota(levelName, row.difficulty, star + 1);
        // The end check has to come first, as the iterator may not be followed otherwise. A
        // difficulty that is not listed keeps its default quotas without a message.
        if (quotas == level.root().end() || !quotas->is_object() || !quotas->contains(row.name))
            continue;
        const json& three = (*quotas)[row.name];
        const std::string at = std::string("quotas.") + row.name;
        if (!three.is_array() || three.size() != 3) {
            level.problem(at, "must list the one-, two- and three-star quotas");
            continue;
        }
        // Entries are judged one by one: [10, "x", 30] under "Normal" sets the first and third
        // quota, leaves the second at its default and reports "quotas.Normal[1]".
        for (std::size_t star = 0; star < 3; ++star)
            if (three[star].is_number_integer())
                *row.quota[star] = three[star].get<int>();
            else
                level.problem(at + "[" + std::to_string(star) + "]", "must be a whole number");
    }
}

// The spawner is set up in two steps, first the wave text and then the spawn points, and a failure
// in the first does not skip the second.
void buildEnemyManager(eng::World& world, data::Reader& level) {
    eng::GameObject& manager = kit::object(world, "EnemyManager");
    auto& spawner = manager.addComponent<SpawnEnemy>();
    manager.addComponent<PowerUp>();
    manager.addComponent<eng::AudioSource>().outputGroup = "Effects";

    const std::string waves = level.text(level.root(), "waveFile", "", "waveFile");
    // The text is copied into the spawner together with its file name. If there is no such file,
    // the log gets a warning and m_JSONFile stays as it was.
    if (std::optional<std::string_view> text = dataFile(waves))
        spawner.m_JSONFile = TextAsset{waves, std::string(*text)};
    else
        eng::log::warning("Wave file " + waves + " is missing from data/.");

    auto points = level.root().find("spawnPoints");
    // Leaving here still keeps the manager, its components and its waves; only the list of spawn
    // points stays empty.
    if (points == level.root().end() || !points->is_array()) {
        level.problem("spawnPoints", "must be a list of [x, y, z]");
        return;
    }
    for (std::size_t i = 0; i < points->size(); ++i) {
        eng::Vec3 at;
        // A broken point keeps its place in the list, at the origin, so the indices of the
        // others do not shift.
        level.vec3((*points)[i], at, "spawnPoints[" + std::to_string(i) + "]");
        // Points are children of the manager, named from "SpawnPoint0" on, and are added in file
        // order, so an index in the file is the same index in the spawner.
        spawner._spawnPoints.emplace_back(
            kit::object(world, "SpawnPoint" + std::to_string(i), &manager, at));
    }
}

void buildCollectibleContainer(eng::World& world) {
    eng::GameObject& moving = kit::object(world, "MovingObject");
    kit::object(world, "CollectibleContainer", &moving);
}

void buildEscapeBoundary(eng::World& world, data::Reader& level) {
    // A named empty object, so that the reference below has something to refer to for the whole
    // function when the section is missing. Both reads then find no key and use the defaults given
    // beside them.
    json none = json::object();
    auto it = level.root().find("escapeBoundary");
    const json& b = it != level.root().end() && it->is_object() ? *it : none;
    const eng::Vec3 centre = level.vec3(b, "center", {0, 0, 1}, "escapeBoundary.center");
    eng::GameObject& boundary = kit::object(world, "Boundary", nullptr, centre);
    boundary.setTag("Boundary");
    auto& box = boundary.addComponent<eng::BoxCollider>();
    box.size = level.vec3(b, "size", {20, 10, 30}, "escapeBoundary.size");
    // As a trigger it reports what touches it without holding ships or bullets back.
    box.isTrigger = true;
    boundary.addComponent<TriggerColliderDestroy>();
}

} // namespace content::level
