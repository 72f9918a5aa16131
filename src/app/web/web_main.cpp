// The game in a web page: the same world as the desktop binary builds, drawn on the page's
// canvas, with its preferences in the browser's localStorage.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay_pilot.hpp"
#include "app/run_summary.hpp"
#include "app/tap_targets.hpp"
#include "audio/audio_visual.hpp"
#include "audio/playlist_manager.hpp"
#include "content/game_content.hpp"
#include "content/heaviest_moment.hpp"
#include "content/menu/ad_video.hpp"
#include "content/scene_handles.hpp"
#include "flow/hud_widgets.hpp"
#include "menus/level_selection_manager.hpp"
#include "menus/progress_transfer.hpp"
#include "menus/time_manager.hpp"
#include "outcome/level_end.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/clip_streams.hpp"
#include "platform/backend/web/browser/browser_download.hpp"
#include "platform/backend/web/browser/browser_progress.hpp"
#include "platform/backend/web/browser/browser_storage.hpp"
#include "platform/backend/web/browser/console_log.hpp"
#include "platform/backend/web/browser/fetch_transport.hpp"
#include "platform/backend/web/browser/web_app.hpp"
#include "platform/core/log.hpp"
#include "platform/core/numbers.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/replay/replay.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/preference_store.hpp"
#include "player/player_controller.hpp"
#include "player/player_health.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"

// clang-format off
// The page address's ?scene=NAME (empty without one), for starting in a level directly.
EM_JS(int, ruvu_address_scene, (char* out, int size), {
    var name = new URLSearchParams(location.search).get("scene") || "";
    stringToUTF8(name, out, size);
    return lengthBytesUTF8(name);
});
// The address's ?seed=N, or -1 without a whole number there.
EM_JS(double, ruvu_address_seed, (), {
    var v = new URLSearchParams(location.search).get("seed");
    return v !== null && v.length > 0 && v.length < 16 && !/[^0-9]/.test(v) ? Number(v) : -1;
});
// Whether the address asks for the bot (?autoplay, with any value but "0").
EM_JS(int, ruvu_address_autoplay, (), {
    var v = new URLSearchParams(location.search).get("autoplay");
    return v !== null && v !== "0" ? 1 : 0;
});
// Whether the address asks for the heaviest moment's measurement (?bench=heaviest).
EM_JS(int, ruvu_address_bench, (), {
    return new URLSearchParams(location.search).get("bench") === "heaviest" ? 1 : 0;
});
// clang-format on

namespace {

// The end screen's "Save replay" is a download; a page keeps no best runs (its storage is
// too small for them), so those are let go.
bool downloadReplay(const std::string& name, bool best, const std::vector<std::uint8_t>& bytes) {
    if (best)
        return false;
    const std::string file = name + ".ruvureplay";
    return eng::offerDownload(file, bytes.data(), bytes.size(), "application/octet-stream");
}

// ?scene=NAME when the game has such a scene, else the start-up scene.
int firstScene(const eng::SceneManager& scenes) {
    char name[128] = {};
    const int length = ruvu_address_scene(name, sizeof name);
    const std::string wanted(name);
    const int index = length > 0 ? scenes.buildIndexOf(wanted) : -1;
    // A warning, not an error: a mistyped address still gets the game.
    if (length > 0 && index < 0)
        eng::log::warning("ruvu: no scene '" + wanted + "'; starting at the start-up scene");
    return index >= 0 ? index : scenes.buildIndexOf("Startup");
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

template <class W>
void addRects(const app::TapTargets& targets, const eng::World& world, std::string& out,
              bool& first) {
    for (const W* w : world.findObjectsOfType<W>())
        if (const auto r = targets.rect(*w)) {
            out += (first ? "" : ",") + quoted(w->gameObject().name()) + ":[" +
                   std::to_string(r->x) + "," + std::to_string(r->y) + "," +
                   std::to_string(r->width) + "," + std::to_string(r->height) + "]";
            first = false;
        }
}

// Every button a tap reaches now, by name, as [x, y, width, height] in reference pixels; then
// the same for every control a finger works (buttons, sliders, drop-downs).
std::string buttonsState(eng::World& world) {
    const app::TapTargets targets(world);
    std::string out = "\"buttons\":{";
    bool first = true;
    addRects<eng::Button>(targets, world, out, first);
    out += "},\"controls\":{";
    first = true;
    addRects<eng::Button>(targets, world, out, first);
    addRects<eng::Slider>(targets, world, out, first);
    addRects<eng::Dropdown>(targets, world, out, first);
    return out + "}";
}

// The options' progress panel, while it is built: its status and its last message.
std::string progressState(const eng::World& world) {
    const ProgressTransfer* panel = world.findObjectOfType<ProgressTransfer>();
    if (panel == nullptr)
        return "";
    const eng::Text* status = panel->status.get();
    const eng::Text* message = panel->message.get();
    return ",\"progress\":{\"status\":" + quoted(status != nullptr ? status->text : "") +
           ",\"message\":" + quoted(message != nullptr ? message->text : "") + "}";
}

// The Play section's level selection, while the menu has one.
std::string selectionState(const eng::World& world) {
    const eng::GameObject* holder = world.find("_LevelSelectionManager");
    const auto* m = holder != nullptr ? holder->getComponent<LevelSelectionManager>() : nullptr;
    if (m == nullptr)
        return "";
    const eng::Text* header = m->levelHeader.get();
    const eng::Button* launch = m->launchButton.get();
    return ",\"selection\":{\"level\":" + quoted(m->shownLevel()) +
           ",\"header\":" + quoted(header != nullptr ? header->text : "") +
           ",\"launchable\":" + (launch != nullptr && launch->interactable ? "true" : "false") +
           "}";
}

// The jukebox: the song on the music object, whether a song is on its way, and the
// visualiser's smoothed bands with the height of its first bar.
std::string jukeboxState(eng::World& world) {
    const PlaylistManager* playlist = world.findObjectOfType<PlaylistManager>();
    if (playlist == nullptr)
        return "";
    const eng::AudioSource* music = playlist->audioSource.get();
    std::string out =
        ",\"jukebox\":{\"clip\":" +
        quoted(music != nullptr && music->clip ? music->clip->name : "") +
        ",\"playing\":" + (music != nullptr && music->isPlaying() ? "true" : "false") +
        ",\"loading\":" + (playlist->loading() ? "true" : "false") + ",\"bands\":[";
    for (int b = 0; b < AudioVisual::kBands; ++b)
        out += (b > 0 ? "," : "") +
               std::to_string(runState(world).audioBandBuffer[static_cast<std::size_t>(b)]);
    const content::MenuHandles* menu = world.findObjectOfType<content::MenuHandles>();
    const eng::GameObject* bar = menu != nullptr && content::shown(menu->visualiserBar)
                                     ? menu->visualiserBar.get()
                                     : nullptr;
    return out +
           "],\"bar\":" + std::to_string(bar != nullptr ? bar->transform().localScale.y : 0.0f) +
           "}";
}

// A JSON object's members as they go into a longer object: ",\"a\":1,\"b\":2", or nothing.
std::string members(const nlohmann::json& object) {
    const std::string text = object.dump();
    return text.size() > 2 ? "," + text.substr(1, text.size() - 2) : std::string();
}

// The game's side of ruvu_state(), for the page and its tests: what a tap reaches, the menu's
// level selection, and a level's panels, ship and outcome.
std::string levelState(eng::World& world) {
    const levelEnd* end = world.findObjectOfType<levelEnd>();
    const auto* level = world.findObjectOfType<content::LevelHandles>();
    const auto* screen = world.findObjectOfType<content::ScreenHandles>();
    // Whether a level's panel is on the screen.
    auto panel = [level](eng::Ref<eng::GameObject> content::LevelHandles::*which) {
        return level != nullptr && content::shown(level->*which) ? "true" : "false";
    };
    std::string out =
        buttonsState(world) + selectionState(world) + progressState(world) +
        ",\"readyPanel\":" + panel(&content::LevelHandles::readyPanel) +
        ",\"endPanel\":" + panel(&content::LevelHandles::endPanel) + ",\"turnHint\":" +
        (screen != nullptr && content::shown(screen->turnHintText) ? "true" : "false");
    // The menu's daily reward and a level's outcome and kills, as the run's summary has them;
    // the rewarded video on screen, and the balance.
    out += members(app::pageStanding(world)) + jukeboxState(world);
    // The menu's notice while it is up (a lock's word, a reward's), else false.
    const auto* menu = world.findObjectOfType<content::MenuHandles>();
    const eng::GameObject* notice = menu != nullptr ? menu->notificationPanel.get() : nullptr;
    const auto* noticeAlpha = notice != nullptr ? notice->getComponent<eng::PanelAlpha>() : nullptr;
    const eng::GameObject* words = menu != nullptr ? menu->notificationText.get() : nullptr;
    const auto* noticeText = words != nullptr ? words->getComponent<eng::Text>() : nullptr;
    const bool up = content::shown(notice) && noticeText != nullptr &&
                    (noticeAlpha == nullptr || noticeAlpha->alpha > 0.0f);
    out += ",\"notice\":" + (up ? nlohmann::json(noticeText->text).dump() : std::string("false"));
    // The rewarded video's seconds played while it is on screen, else false.
    const auto* player = world.findObjectOfType<content::AdVideoPlayer>();
    out += std::string(",\"adVideo\":") +
           (player != nullptr ? std::to_string(player->elapsed()) : std::string("false")) +
           ",\"balance\":" + std::to_string(keys::readInt(world.store(), keys::count));
    if (end == nullptr)
        return out;
    // Where the ship is on the flight plane, so tests see it fly.
    if (const playerController* ship = world.findObjectOfType<playerController>()) {
        const eng::Vec3 p = ship->transform().position();
        out += ",\"ship\":[" + std::to_string(p.x) + "," + std::to_string(p.z) + "]";
        // Whether the flight camera shows it.
        if (const eng::Camera* camera = eng::Camera::main(world)) {
            const eng::Vec3 v = camera->worldToViewportPoint(p);
            const bool seen = v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
            out += std::string(",\"shipInView\":") + (seen ? "true" : "false");
        }
    }
    // The hit points and the share the HUD's bar shows; the pause and the time scale.
    if (const PlayerHealth* h = world.findObjectOfType<PlayerHealth>())
        out += ",\"hp\":[" + std::to_string(h->CurrentHealth) + "," + std::to_string(h->MaxHealth) +
               "]";
    if (const HealthBar* bar = world.findObjectOfType<HealthBar>())
        out += ",\"hpBar\":" + std::to_string(bar->shown());
    out += std::string(",\"pausePanel\":") + panel(&content::LevelHandles::pausePanel) +
           ",\"confirmPanel\":" + panel(&content::LevelHandles::confirmPanel) +
           ",\"timeScale\":" + std::to_string(world.time().timeScale);
    return out + ",\"ended\":" + (end->hasEnded() ? "true" : "false");
}

// Lives as long as the page: main returns while the browser runs the frames.
eng::WebApp page;

// The ?bench=heaviest page: once Level01's ready panel is up it taps GO, waits for the
// level's tracks to be whole, puts the heaviest moment into the level, lets it settle and measures
// its frames (fixed steps of 1/60 s, each waiting for the GPU), then reports them in ruvu_state's
// "bench".
class MomentBench : public eng::Component {
public:
    static constexpr int kSettleFrames = 3;
    static constexpr int kFrames = 60;

    void update() override {
        eng::World& w = world();
        switch (phase_) {
        case Phase::Waiting: {
            // Only while the level is up, so the menu's and the Loader's frames walk nothing.
            if (eng::scenes(w).activeScene() != "Level01")
                return;
            const auto* level = w.findObjectOfType<content::LevelHandles>();
            if (level == nullptr || !content::shown(level->readyPanel))
                return;
            if (auto* go = level->readyPanel->getComponentInChildren<eng::Button>())
                go->click();
            phase_ = Phase::Filling;
            return;
        }
        case Phase::Filling:
            // The level's tracks decode behind its first seconds: the moment is measured once
            // they are whole, without their slices.
            if (w.system<eng::ClipStreams>().busy())
                return;
            content::fillHeaviestMoment(w, content::kHeaviestMoment);
            phase_ = Phase::Settling;
            return;
        case Phase::Settling:
            if (++frame_ >= kSettleFrames) {
                frame_ = 0;
                phase_ = Phase::Measuring;
            }
            return;
        case Phase::Measuring:
            record(); // the frame before this one, the moment's
            if (++frame_ >= kFrames)
                phase_ = Phase::Done;
            return;
        case Phase::Done:
            return;
        }
    }

    // ",\"bench\":{...}" once measured, else nothing.
    std::string state() const {
        if (phase_ != Phase::Done)
            return "";
        const double n = kFrames;
        nlohmann::json j;
        const auto ms = [](double seconds) { return std::round(seconds * 1e5) / 100.0; };
        j["frames"] = kFrames;
        j["step_ms"] = ms(step_ / n);
        j["picture_ms"] = ms(picture_ / n);
        j["gl_submission_ms"] = ms(submission_ / n);
        j["gpu_wait_ms"] = ms(gpuWait_ / n);
        j["step_render_ms"] = ms((step_ + picture_ + submission_) / n);
        j["frame_ms"] = ms((step_ + picture_ + submission_ + gpuWait_) / n);
        j["worst_frame_ms"] = ms(worst_);
        j["draws"] = draws_;
        j["meshes"] = meshes_;
        j["particles"] = particles_;
        j["particle_bytes"] = particleBytes_;
        j["objects"] = world().liveObjectCount();
        return ",\"bench\":" + j.dump();
    }

private:
    enum class Phase { Waiting, Filling, Settling, Measuring, Done };

    void record() {
        const eng::WebApp::FrameTimes& t = page.lastFrameTimes();
        const eng::GlRenderer::FrameCounts& c = page.renderer()->lastFrame();
        step_ += t.step - c.seconds;
        picture_ += c.pictureSeconds;
        submission_ += c.seconds - c.pictureSeconds;
        gpuWait_ += t.gpuWait;
        worst_ = std::max(worst_, t.step + t.gpuWait);
        draws_ = std::max(draws_, c.draws);
        meshes_ = std::max(meshes_, c.meshes);
        particles_ = std::max(particles_, c.particles);
        particleBytes_ = std::max(particleBytes_, c.particleBytes);
    }

    Phase phase_ = Phase::Waiting;
    int frame_ = 0;
    double step_ = 0, picture_ = 0, submission_ = 0, gpuWait_ = 0, worst_ = 0;
    std::size_t draws_ = 0, meshes_ = 0, particles_ = 0, particleBytes_ = 0;
};

// The game's tables and its first scene, in a task of their own after the context's: on a
// slow phone each is tens of milliseconds, and together they would hold the page's first frame.
void startGame(void* seedBox) {
    // The seed the page's world was made with, handed over for the replay.
    const std::unique_ptr<std::uint64_t> seed(static_cast<std::uint64_t*>(seedBox));
    eng::World& world = *page.world();
    content::registerGame(world);
    if (ruvu_address_bench() != 0) {
        eng::GameObject& bench = world.createObject("MomentBench");
        world.dontDestroyOnLoad(bench);
        bench.addComponent<MomentBench>();
        content::startAt(world, eng::scenes(world).buildIndexOf("Level01"));
        page.run();
        return;
    }
    if (ruvu_address_autoplay() != 0) {
        // The bot's finger goes in where the page's touches do.
        eng::GameObject& bot = world.createObject("Autoplay");
        bot.setTag(app::kBotTag);
        world.dontDestroyOnLoad(bot);
        bot.addComponent<AutoplayPilot>().quitAtTheEnd = false;
    }
    const int first = firstScene(eng::scenes(world));
    // The page's run records its replay too.
    world.system<eng::ReplayRecorder>().begin(world,
                                              {eng::buildId(), *seed,
                                               eng::scenes(world).sceneAt(first)->name,
                                               eng::storeSnapshot(world.store())},
                                              downloadReplay);
    content::startAt(world, first);
    page.run();
}

} // namespace

int main() {
    eng::logToBrowserConsole();
    // The browser's language, which Emscripten puts in LANG, picks the decimal separator.
    eng::NumberFormat::detectFromEnvironment();

    const bool bench = ruvu_address_bench() != 0;
    // A player's game differs from launch to launch; ?seed=N, or the bot's ?autoplay (the
    // browser tests' runs) and the benchmark, replays from a fixed seed.
    const double asked = ruvu_address_seed();
    const std::uint64_t seed = asked >= 0 ? static_cast<std::uint64_t>(asked)
                               : ruvu_address_autoplay() || bench ? 1
                                                                  : eng::seedFromClock();
    auto world = std::make_unique<eng::World>(seed);
    if (bench) {
        // A store of its own, so measuring leaves the player's preferences as they were.
        auto store = std::make_unique<eng::MemoryStore>();
        store->setInt(keys::difficultySelected, static_cast<int>(keys::Difficulty::Insane));
        world->setStore(std::move(store));
    } else {
        world->setStore(eng::openLocalStorageStore());
    }
    // Options' progress export and import: a download, the clipboard, a picked file or a code.
    world->system<eng::ProgressExchange>().setPort(eng::browserProgressPort());
    // HTTP through the browser's fetch; the day is asked of the page's own site.
    eng::useFetchHttp(*world);
    daydate::detectCulture();

    std::string error;
    eng::WebSettings settings;
    // The page's own world, which the taps are judged in.
    settings.moreState = [](const eng::World&) {
        std::string out = levelState(*page.world());
        if (const MomentBench* b = page.world()->findObjectOfType<MomentBench>())
            out += b->state();
        return out;
    };
    if (bench) {
        settings.fixedStep = 1.0 / 60.0;
        settings.waitForGpu = true;
    }
    if (!page.open(std::move(world), settings, error)) {
        eng::log::warning("ruvu: " + error);
        return 1;
    }
    emscripten_async_call(startGame, new std::uint64_t(seed), 0);
    return 0;
}
