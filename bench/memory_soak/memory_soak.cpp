// The campaign bot plays the game from its start-up scene in this one process, as
// `ruvu --headless --autoplay --campaign` does, through the menu and the "Loader" level after
// level, while the peak resident memory is read at the end of each run. With --every-level the
// level bot flies each level of the table in turn instead, each from the menu through the
// "Loader". Memory stays flat when every level frees
// its own track: the peak at the end may be at most --limit times the peak after the first level.
//   ruvu_memory_soak [--every-level] [--frames N] [--limit X]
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

#include "app/autoplay_pilot.hpp"
#include "app/campaign_pilot.hpp"
#include "content/game_content.hpp"
#include "content/levels/level_table.hpp"
#include "content/menu_theme_load.hpp"
#include "flow/scene_loading.hpp"
#include "outcome/level_end.hpp"
#include "platform/backend/curl/curl_transport.hpp"
#include "platform/backend/headless/headless_loop.hpp"
#include "platform/core/memory_use.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/memory_store.hpp"

namespace {

constexpr double kFrameStep = 1.0 / 60.0;

struct Settings {
    std::uint64_t frames = 60 * 60 * 60; // an hour of the game: past the third chapter
    double limit = 1.2;
    bool everyLevel = false;
};

bool parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--every-level") {
            s.everyLevel = true;
            continue;
        }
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

// The frames run and the longest of them, and the peak memory at each level's end screen.
struct Soak {
    Soak(eng::World& w, std::uint64_t frameBudget)
        : world(w)
        , budget(frameBudget) {}

    eng::World& world;
    std::uint64_t budget;
    std::uint64_t frames = 0;
    double longestFrameMs = 0.0;
    double firstLevelMb = 0.0;
    std::size_t reported = 0;
    std::set<std::string> flown;

    bool over() const { return frames >= budget || world.quitRequested(); }
    void frame() { frames += eng::runHeadless(world, 1, kFrameStep, &longestFrameMs); }
    // Frames until `done` holds or the budget is spent; whether it holds.
    template <class Done> bool until(Done done) {
        while (!done() && !over())
            frame();
        return done();
    }
    void report(const std::string& level, const std::string& outcome) {
        const double mb = eng::peakRssMegabytes();
        if (reported++ == 0)
            firstLevelMb = mb;
        flown.insert(level);
        std::cout << "level " << reported << " " << level << " " << outcome << " at frame "
                  << frames << ": peak " << mb << " MB\n";
    }
};

void playCampaign(Soak& soak) {
    eng::World& world = soak.world;
    eng::GameObject& bot = world.createObject("Autoplay");
    world.dontDestroyOnLoad(bot);
    const CampaignPilot& campaign = bot.addComponent<CampaignPilot>();
    content::startAt(world, eng::scenes(world).buildIndexOf("Startup"));
    while (!soak.over()) {
        soak.frame();
        // A run is recorded at its end screen, while its level is still the scene.
        while (soak.reported < campaign.runs().size()) {
            const CampaignPilot::Run& run = campaign.runs()[soak.reported];
            soak.report(run.level, run.outcome);
        }
    }
}

void playEveryLevel(Soak& soak) {
    eng::World& world = soak.world;
    eng::SceneManager& scenes = eng::scenes(world);
    for (const content::levels::LevelRow& row : content::levels::gameLevels().rows) {
        // A failed level leaves time stopped; the menu's own way back starts it again.
        world.setTimeScale(1.0f);
        scenes.load("MainMenu");
        // Built, then started: its level selection has written its own choice by then. The
        // theme decodes behind the menu; a player who waits for it hears it, and so it is in
        // every level's peak, the first one's too.
        soak.frame();
        soak.frame();
        soak.until([&] {
            const auto* theme = world.findObjectOfType<content::MenuThemeLoad>();
            return theme == nullptr || theme->ready();
        });
        LoadingData::m_LoadData(world) = row.name;
        scenes.load("Loader");
        if (!soak.until([&] { return scenes.activeScene() == row.name; }))
            return;
        // The level bot presses GO itself and goes with the level's scene.
        world.createObject("LevelBot").addComponent<AutoplayPilot>().quitAtTheEnd = false;
        const eng::Ref<levelEnd> end = world.findObjectOfType<levelEnd>();
        if (!soak.until([&] { return end.get() == nullptr || end->hasEnded(); }) || !end)
            return;
        soak.report(row.name, end->outcome() == levelEnd::Outcome::Victory ? "victory" : "failure");
    }
}

} // namespace

int main(int argc, char** argv) {
    eng::keepLargeBlocksMapped();
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::cerr << "usage: ruvu_memory_soak [--every-level] [--frames N] [--limit X]\n";
        return 2;
    }
    eng::World world(1);
    world.setStore(std::make_unique<eng::MemoryStore>());
    content::registerGame(world);
    // As the game's headless run: a frame waits for its HTTP replies, so a run replays the same.
    eng::useCurlHttp(world, true);
    Soak soak(world, settings.frames);
    if (settings.everyLevel)
        playEveryLevel(soak);
    else
        playCampaign(soak);

    const double endMb = eng::peakRssMegabytes();
    const double firstLevelMb = soak.firstLevelMb;
    const std::size_t reported = soak.reported;
    const double ratio = firstLevelMb > 0.0 ? endMb / firstLevelMb : 0.0;
    std::cout << nlohmann::json{{"frames", soak.frames},
                                {"runs", reported},
                                {"distinctLevels", soak.flown.size()},
                                {"firstLevelPeakMb", firstLevelMb},
                                {"endPeakMb", endMb},
                                {"ratio", ratio},
                                {"limit", settings.limit},
                                {"longestFrameMs", soak.longestFrameMs}}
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
