// The campaign bot plays the game from its start-up scene in this one process, as
// `ruvu --headless --autoplay --campaign` does, through the menu and the "Loader" level after
// level, while the peak resident memory is read at the end of each run. Memory stays flat when
// every level frees its tracks: the peak at the end may be at most --limit times the peak after
// the first level.
//   ruvu_memory_soak [--frames N] [--limit X]
// Prints a line per level flown, then one JSON line; exits 1 above the limit, 2 when fewer than
// two levels were flown (nothing to compare).
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/campaign_pilot.hpp"
#include "content/game_content.hpp"
#include "platform/backend/curl/curl_transport.hpp"
#include "platform/backend/headless/headless_loop.hpp"
#include "platform/core/memory_use.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/memory_store.hpp"

namespace {

struct Settings {
    std::uint64_t frames = 60 * 60 * 60; // an hour of the game: past the third chapter
    double limit = 1.2;
};

bool parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc)
            return false;
        char* end = nullptr;
        if (arg == "--frames")
            s.frames = std::strtoull(argv[++i], &end, 10);
        else if (arg == "--limit")
            s.limit = std::strtod(argv[++i], &end);
        else
            return false;
        if (end == nullptr || *end != '\0')
            return false;
    }
    return s.frames > 0 && s.limit > 0.0;
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::cerr << "usage: ruvu_memory_soak [--frames N] [--limit X]\n";
        return 2;
    }
    eng::World world(1);
    world.setStore(std::make_unique<eng::MemoryStore>());
    content::registerGame(world);
    eng::GameObject& bot = world.createObject("Autoplay");
    world.dontDestroyOnLoad(bot);
    const CampaignPilot& campaign = bot.addComponent<CampaignPilot>();
    // As the game's headless run: a frame waits for its HTTP replies, so a run replays the same.
    eng::useCurlHttp(world, true);
    content::startAt(world, eng::scenes(world).buildIndexOf("Startup"));

    double longestFrameMs = 0.0;
    double firstLevelMb = 0.0;
    std::set<std::string> levels;
    std::size_t reported = 0;
    std::uint64_t frames = 0;
    while (frames < settings.frames && !world.quitRequested()) {
        frames += eng::runHeadless(world, 1, 1.0 / 60.0, &longestFrameMs);
        // A run is recorded at its end screen, while its level is still the scene.
        for (; reported < campaign.runs().size(); ++reported) {
            const CampaignPilot::Run& run = campaign.runs()[reported];
            const double mb = eng::peakRssMegabytes();
            if (reported == 0)
                firstLevelMb = mb;
            levels.insert(run.level);
            std::cout << "level " << reported + 1 << " " << run.level << " " << run.outcome
                      << " at frame " << frames << ": peak " << mb << " MB\n";
        }
    }
    const double endMb = eng::peakRssMegabytes();
    const double ratio = firstLevelMb > 0.0 ? endMb / firstLevelMb : 0.0;
    std::cout << nlohmann::json{{"frames", frames},
                                {"runs", reported},
                                {"distinctLevels", levels.size()},
                                {"firstLevelPeakMb", firstLevelMb},
                                {"endPeakMb", endMb},
                                {"ratio", ratio},
                                {"limit", settings.limit},
                                {"longestFrameMs", longestFrameMs}}
                     .dump()
              << std::endl;
    if (reported < 2) {
        std::cerr << "ruvu_memory_soak: " << reported << " level(s) flown; give it more --frames\n";
        return 2;
    }
    if (ratio > settings.limit) {
        std::cerr << "ruvu_memory_soak: peak memory grew " << ratio << "x over the campaign (limit "
                  << settings.limit << "x)\n";
        return 1;
    }
    return 0;
}
