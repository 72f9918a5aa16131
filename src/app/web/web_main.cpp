// The game in a web page: the same world as the desktop binary builds, drawn on the page's
// canvas, with its preferences in the browser's localStorage.
#include <memory>
#include <string>

#include "content/game_content.hpp"
#include "platform/backend/web/browser/browser_storage.hpp"
#include "platform/backend/web/browser/console_log.hpp"
#include "platform/backend/web/browser/web_app.hpp"
#include "platform/core/log.hpp"
#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"

int main() {
    eng::logToBrowserConsole();
    // The browser's language, which Emscripten puts in LANG, picks the decimal separator.
    eng::NumberFormat::detectFromEnvironment();

    auto world = std::make_unique<eng::World>(1);
    world->setStore(eng::openLocalStorageStore());
    content::registerGame(*world);

    // Lives as long as the page: main returns while the browser runs the frames.
    static eng::WebApp app;
    std::string error;
    if (!app.open(std::move(world), eng::WebSettings{}, error)) {
        eng::log::warning("ruvu: " + error);
        return 1;
    }
    eng::SceneManager& scenes = eng::scenes(*app.world());
    scenes.loadNow(*app.world(), scenes.buildIndexOf("Startup"));
    app.run();
    return 0;
}
