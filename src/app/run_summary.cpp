#include "app/run_summary.hpp"

#include "app/campaign_pilot.hpp"
#include "enemies/enemy_fire_record.hpp"
#include "enemies/spawn_enemy.hpp"
#include "flow/level_initialization.hpp"
#include "interface/boss_health_bar.hpp"
#include "menus/time_manager.hpp"
#include "outcome/level_end.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "player/player_health.hpp"
#include "player/player_power_up.hpp"
#include "player/power_up.hpp"
#include "run/run_state.hpp"

namespace app {
namespace {

// The main menu's daily reward: open, closed, or unknown while no day came.
void addDailyReward(eng::World& world, nlohmann::json& out) {
    if (const DailyReward* daily = world.findObjectOfType<DailyReward>())
        out["dailyReward"] = DailyReward::stateName(daily->state());
}

// How the level stands, as its end screen shows it once it is up.
void addStanding(eng::World& world, nlohmann::json& out) {
    const levelEnd* end = world.findObjectOfType<levelEnd>();
    if (end == nullptr)
        return;
    out["outcome"] = outcomeName(*end);
    if (const VictoryConditions* kills = world.findObjectOfType<VictoryConditions>())
        out["kills"] = kills->victoryCount;
}

// What the level's waves did.
void addWaves(eng::World& world, nlohmann::json& out) {
    const SpawnEnemy* spawner = world.findObjectOfType<SpawnEnemy>();
    if (spawner == nullptr)
        return;
    out["waveEntries"] = spawner->waveList().wave.size();
    out["currentWave"] = spawner->currentWave;
    out["trackIsDone"] = spawner->trackIsDone;
    out["enemiesSpawned"] = spawner->enemiesSpawned();
    // How many the schedule holds for the difficulty flown: all of them came when this equals
    // enemiesSpawned.
    if (const auto* init = world.findObjectOfType<LevelInitialization>()) {
        int scheduled = 0;
        for (const Wave& w : spawner->waveList().wave)
            scheduled += w.isNormalEnemy + ((init->isHard || init->isInsane) && w.isHardEnemy) +
                         (init->isInsane && w.isInsaneEnemy);
        out["enemiesScheduled"] = scheduled;
    }
    out["enemiesAlive"] = world.findAllWithTag("Enemies").size();
    const levelEnd* end = world.findObjectOfType<levelEnd>();
    out["levelCompleted"] = end != nullptr && end->completionReports() > 0;
    const BossHealthBar* bosses = world.findObjectOfType<BossHealthBar>();
    out["bossesDefeated"] = bosses != nullptr ? bosses->bossesDefeated : 0;
}

// The rest of how the run ended: its kill share, stones, what hit the ship, its time and the
// records it stored.
void addOutcome(eng::World& world, nlohmann::json& out) {
    const levelEnd* end = world.findObjectOfType<levelEnd>();
    if (end == nullptr)
        return;
    if (VictoryConditions* kills = world.findObjectOfType<VictoryConditions>())
        out["killPercentage"] = kills->CountingKills();
    out["stones"] = runState(world).aScore;
    // What the enemies fired, and all the ship lost to their shots and rams.
    out["enemyShotsFired"] = world.system<EnemyFireRecord>().shotsFired;
    const PlayerHealth* ship = world.findObjectOfType<PlayerHealth>();
    out["shipDamageTaken"] = ship != nullptr ? ship->damageTaken : 0;
    out["time"] = end->hasEnded() ? nlohmann::json(end->runTime()) : nlohmann::json();
    nlohmann::json records = nlohmann::json::object();
    for (const levelEnd::StoredRecord& r : end->recordsWritten())
        records[r.key] = r.value;
    out["records"] = records;
}

// The pickups the run's enemies dropped, those the ship took, and the charges it spent.
void addPickups(eng::World& world, nlohmann::json& out) {
    if (const PowerUp* drops = world.findObjectOfType<PowerUp>()) {
        out["pickupsDropped"] = drops->pickupsDropped();
        out["pickupsCollected"] = drops->pickupsCollected();
    }
    if (const PlayerPowerUp* charges = world.findObjectOfType<PlayerPowerUp>())
        out["powerUpsUsed"] = charges->wallsReleased();
}

} // namespace

const char* outcomeName(const levelEnd& end) {
    switch (end.outcome()) {
    case levelEnd::Outcome::Victory:
        return "victory";
    case levelEnd::Outcome::Failure:
        return "failure";
    case levelEnd::Outcome::None:
        break;
    }
    return end.hasEnded() ? "undecided" : "running";
}

nlohmann::json runSummary(eng::World& world, const RunMeasures& measures,
                          const CampaignPilot* campaign) {
    nlohmann::json out = {
        {"scene", eng::scenes(world).activeScene()},
        {"frames", measures.frames},
        {"gameTime", world.time().time},
        {"liveObjects", world.liveObjectCount() - world.findAllWithTag(kBotTag).size()},
        {"longestFrameMs", measures.longestFrameMs}};
    addDailyReward(world, out);
    if (campaign != nullptr) {
        out.update(campaign->summary());
        return out;
    }
    addStanding(world, out);
    addWaves(world, out);
    addOutcome(world, out);
    addPickups(world, out);
    return out;
}

nlohmann::json pageStanding(eng::World& world) {
    nlohmann::json out = nlohmann::json::object();
    addDailyReward(world, out);
    addStanding(world, out);
    return out;
}

} // namespace app
