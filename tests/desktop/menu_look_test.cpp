#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/audio_assets.hpp"
#include "desktop/display_test.hpp"
#include "flow/scene_loading.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

namespace {

namespace fs = std::filesystem;

// Every section of the main menu, the credits, the progress panel and the loading screen, in
// English and in French,
// drawn by the game's renderer in a window of a phone's shape (412 x 915) on a private X display.
// Pictures are kept in $RUVU_SCREENSHOT_DIR when it is set.
using DesktopMenu = desktop::DisplayTest;

TEST_F(DesktopMenu, EverySectionIsDrawnInBothLanguages) {
    showcase("DesktopShowcaseMenu", "RUVU_MENU_DIR", dir.string(), 300);
    desktop::keepAll(dir);
}

class MenuWindow : public desktop::GameWindow {
public:
    bool open(std::string& why) { return GameWindow::open(why, 540, 1200); }
    void shoot(const std::string& name) {
        const desktop::Picture p =
            Window::shoot(fs::path(std::getenv("RUVU_MENU_DIR")) / (name + ".png"));
        ASSERT_FALSE(p.empty()) << name;
        EXPECT_GT(p.distinctColours(), 100) << name << " looks blank";
        EXPECT_GT(p.brightShare(0, 0, p.width, p.height, 180), 0.002f) << name << " has no text";
    }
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
        w.click("Canvas/OptionsPanel/CreditsPanel/CloseCredits");
        w.click("Canvas/OptionsPanel/ProgressButton");
        w.shoot(std::string("menu_") + code + "_Progress");

        content::clearClipCache(); // so the loading screen is still up below
        LoadingData::m_LoadData(w.world) = "Level01";
        scenes.loadNow(w.world, scenes.buildIndexOf("Loader"));
        w.frames(40);
        w.shoot(std::string("menu_") + code + "_Loading");
    }
}

} // namespace
