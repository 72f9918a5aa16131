#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.hpp"
#include "content/game_content.hpp"
#include "platform/backend/headless/headless_loop.hpp"
#include "platform/backend/sqlite/sqlite_store.hpp"
#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"

namespace {

// A headless run without --frames stops after ten minutes of frames.
constexpr std::uint64_t kDefaultHeadlessFrames = 60 * 60 * 10;

nlohmann::json storeAsJson(const eng::PreferenceStore& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const eng::StoredEntry& e : store.entries()) {
        nlohmann::json value;
        const char* type = "string";
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
            type = "int";
            value = *i;
        } else if (const auto* f = std::get_if<float>(&e.value)) {
            type = "float";
            value = *f;
        } else {
            value = std::get<std::string>(e.value);
        }
        out[e.key] = {{"type", type}, {"value", value}};
    }
    return out;
}

std::string sceneList(const eng::SceneManager& scenes) {
    std::string out;
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        if (i > 0)
            out += ", ";
        out += scenes.sceneAt(i)->name;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const app::ParseResult parsed =
        app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "ruvu: " << parsed.error << "\n" << app::usage();
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    eng::NumberFormat::detectFromEnvironment();

    auto store = eng::SqliteStore::open(options.store ? std::filesystem::path(*options.store)
                                                      : eng::defaultPreferencesPath());
    if (options.printStore) {
        std::cout << storeAsJson(*store).dump() << "\n";
        return 0;
    }

    eng::World world(options.seed);
    world.setStore(std::move(store));
    content::registerGame(world);
    eng::SceneManager& scenes = eng::scenes(world);
    const std::string first = options.scene.value_or("Startup");
    const int index = scenes.buildIndexOf(first);
    if (index < 0) {
        std::cerr << "ruvu: unknown scene '" << first << "' (scenes: " << sceneList(scenes) << ")\n"
                  << app::usage();
        return 2;
    }
    if (!options.headless)
        std::cerr << "ruvu: this build has no window backend yet; running headless.\n";
    scenes.loadNow(world, index);
    const std::uint64_t frames =
        eng::runHeadless(world, options.frames.value_or(kDefaultHeadlessFrames));

    nlohmann::json summary = {{"scene", scenes.activeScene()},
                              {"frames", frames},
                              {"gameTime", world.time().time},
                              {"liveObjects", world.liveObjectCount()}};
    std::cout << summary.dump() << std::endl;
    return 0;
}
