#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

class CampaignPilot;
class levelEnd;

namespace eng {
class World;
}

namespace app {

// The tag of the bots' objects, which the summary's live count leaves out: the game's objects
// are what a run and its replay, which needs no bot, both have.
inline constexpr const char* kBotTag = "Bot";

// What the front end measured of a run, which the world cannot tell.
struct RunMeasures {
    std::uint64_t frames = 0;  // frames the main loop ran
    double longestFrameMs = 0; // the slowest frame, the first scene's build counted as one
};

// The one JSON line a desktop or headless run ends with: the scene, frames, game time and
// live objects, the menu's daily reward, then the campaign bot's runs when it flew (`campaign`
// not null), else the level's waves, its outcome and what it stored, and its pickups. The only
// place a run's summary is written.
nlohmann::json runSummary(eng::World& world, const RunMeasures& measures,
                          const CampaignPilot* campaign);

// "victory" or "failure" once the level has one; before, "running", or "undecided" when it
// ended without one.
const char* outcomeName(const levelEnd& end);

// The daily reward's state and, in a level, its outcome and kills, as the summary has them:
// the part of the summary that the web page's state report shows too.
nlohmann::json pageStanding(eng::World& world);

} // namespace app
