#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "content/audio_assets.hpp"
#include "content/game_content.hpp"
#include "desktop/desktop_support.hpp"
#include "flow/scene_loading.hpp"
#include "flow/store_keys.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/ui/widgets.hpp"

namespace {

namespace fs = std::filesystem;

// Every section of the main menu, the credits and the loading screen, in English and in French,
// drawn by the game's renderer in a window of a phone's shape (412 x 915) on a private X display.
// Pictures are kept in $RUVU_SCREENSHOT_DIR when it is set.
TEST(DesktopMenu, EverySectionIsDrawnInBothLanguages) {
    if (desktop::Xvfb::program().empty())
        GTEST_SKIP() << "Xvfb is not installed";
    desktop::Xvfb xvfb;
    std::string error;
    ASSERT_TRUE(xvfb.start(error)) << error;
    const fs::path dir = fs::temp_directory_path() / ("ruvu-menu-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Cleanup {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{dir};

    const desktop::Run r = desktop::run(
        {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=DesktopShowcaseMenu.*"},
        {{"DISPLAY", xvfb.display()},
         {"LIBGL_ALWAYS_SOFTWARE", "1"},
         {"WAYLAND_DISPLAY", ""},
         {"RUVU_MENU_DIR", dir.string()}},
        300);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
    if (const char* keep = std::getenv("RUVU_SCREENSHOT_DIR"); keep != nullptr && *keep != '\0')
        for (const auto& f : fs::directory_iterator(dir)) {
            std::error_code ec;
            fs::copy_file(f.path(), fs::path(keep) / f.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
        }
}

class MenuWindow {
public:
    bool open(std::string& why) {
        world.setStore(std::make_unique<eng::MemoryStore>());
        content::registerGame(world);
        eng::WindowSettings settings;
        settings.width = 540;
        settings.height = 1200;
        settings.vsync = false;
        return app.open(world, settings, why);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app.frame(world, 1.0 / 60.0);
    }
    void click(const std::string& path) {
        eng::GameObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<eng::Button>()->click();
        frames(40); // the half-second fade and then some
    }
    void shoot(const std::string& name) {
        const fs::path png = fs::path(std::getenv("RUVU_MENU_DIR")) / (name + ".png");
        ASSERT_TRUE(app.saveScreenshot(world, png.string())) << name;
        const desktop::Picture p = desktop::Picture::load(png.string());
        ASSERT_FALSE(p.empty()) << name;
        EXPECT_GT(p.distinctColours(), 100) << name << " looks blank";
        EXPECT_GT(p.brightShare(0, 0, p.width, p.height, 180), 0.002f) << name << " has no text";
    }

    eng::World world;
    eng::SdlApp app;
};

TEST(DesktopShowcaseMenu, EachSectionTheCreditsAndTheLoadingScreen) {
    if (std::getenv("RUVU_MENU_DIR") == nullptr)
        GTEST_SKIP() << "runs inside DesktopMenu.EverySectionIsDrawnInBothLanguages";
    MenuWindow w;
    std::string why;
    ASSERT_TRUE(w.open(why)) << why;
    const char* const sections[] = {"Play", "Levels", "Hangar", "Jukebox", "Options", "Rewards"};
    for (const auto& [language, code] : {std::pair{1, "en"}, std::pair{0, "fr"}}) {
        w.world.store().setInt(keys::language, language);
        eng::SceneManager& scenes = eng::scenes(w.world);
        scenes.loadNow(w.world, scenes.buildIndexOf("MainMenu"));
        w.frames(5);
        for (const char* s : sections) {
            w.click(std::string("Canvas/SectionBar/") + s + "Section");
            w.shoot(std::string("menu_") + code + "_" + s);
        }
        w.click("Canvas/SectionBar/OptionsSection");
        w.click("Canvas/OptionsPanel/CreditsButton");
        w.shoot(std::string("menu_") + code + "_Credits");

        content::clearClipCache(); // so the loading screen is still up below
        LoadingData::m_LoadData = "Level01";
        scenes.loadNow(w.world, scenes.buildIndexOf("Loader"));
        w.frames(40);
        w.shoot(std::string("menu_") + code + "_Loading");
    }
}

} // namespace
