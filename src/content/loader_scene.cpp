#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/audio_assets.hpp"
#include "content/game_content.hpp"
#include "content/levels/level_table.hpp"
#include "content/levels/level_waves.hpp"
#include "content/menu/loading_screen.hpp"
#include "flow/scene_loading.hpp"

namespace content {

void buildLoader(eng::World& world) {
    menu::Layer canvas = menu::screen(world, "Canvas");
    const menu::LoadingScreen screen = menu::buildLoadingScreen(canvas, true);
    auto& script = kit::object(world, "LevelLoader").addComponent<LoadSceneScript>();
    script.m_ProgressBar = *screen.bar;
    script.m_ProgressText = *screen.percent;
    script.m_Canvas = *screen.screen;
}

namespace {
// The tracks a level plays: its own, the boss music where a boss comes, the victory track.
// Whether a boss comes is read from the waves when first asked, not at start-up for every
// level.
std::vector<std::string> levelTracks(const levels::LevelRow& row,
                                     std::function<bool(const std::string&)>* wanted) {
    std::vector<std::string> tracks;
    for (const std::string* track : {&row.tracks.level, &row.tracks.boss, &row.tracks.victory})
        if (!track->empty())
            tracks.push_back(*track);
    *wanted = [row, boss = std::optional<bool>()](const std::string& name) mutable {
        if (name != row.tracks.boss || name == row.tracks.level || name == row.tracks.victory)
            return true;
        if (!boss)
            boss = level::wavesHaveBoss(row);
        return *boss;
    };
    return tracks;
}
} // namespace

std::vector<eng::PreloadStep> levelPreload(const levels::LevelRow& row) {
    // The tracks are the long part. On the web they are all asked for as the load begins (or
    // were fetched ahead, see levelWarm), then decoded in turn, each only to its first
    // seconds: the level starts on them and the rest decodes behind it. The level's own track
    // goes when the level ends and its next load decodes it again; the run keeps those that
    // every level plays (see buildLevel).
    std::function<bool(const std::string&)> wanted;
    std::vector<std::string> tracks = levelTracks(row, &wanted);
    std::vector<eng::PreloadStep> steps;
    steps.emplace_back(content::preloadTracks(std::move(tracks), std::move(wanted)));
    // The sounds of the ship, the enemies and the pickups, so that building the level decodes
    // nothing: a moment of sound each, several a frame.
    steps.emplace_back(content::preloadClips(
        {"Laser", "ShipHit", "Death", "Explosion", "EnemyHit1", "EnemyHit2", "EnemyHit3",
         "EnemyGun", "EnemyCanon", "EnemyPulse", "StonePickup", "PowerUpCollect", "PowerUpWall"}));
    return steps;
}

std::function<void(eng::World&)> levelWarm(const levels::LevelRow& row) {
    // Only the files, which are small beside their decoded sound: a phone keeps one level's.
    return [row](eng::World& world) {
        std::function<bool(const std::string&)> wanted;
        std::vector<std::string> tracks = levelTracks(row, &wanted);
        std::erase_if(tracks, [&](const std::string& name) { return !wanted(name); });
        content::fetchAhead(world, tracks);
    };
}

} // namespace content
