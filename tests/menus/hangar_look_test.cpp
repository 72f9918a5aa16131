// The hangar drawn by the game's renderer in a phone-shaped window (412 x 915) on a private X
// display: each ship chosen in turn, in English and in French. The ship pictures are the
// engine's own drawings of the models, so the chosen ship's picture and its lit icon must show
// a ship, and a dimmed icon a darker one. Pictures are kept in $RUVU_SCREENSHOT_DIR when set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/display_test.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

namespace {

namespace fs = std::filesystem;

using DesktopHangar = desktop::DisplayTest;

TEST_F(DesktopHangar, EachShipIsDrawnInBothLanguages) {
    showcase("DesktopShowcaseHangar", "RUVU_HANGAR_DIR", dir.string(), 300);
    desktop::keepAll(dir);
}

class HangarWindow : public desktop::GameWindow {
public:
    bool open(std::string& why) { return GameWindow::open(why, 412, 915); }
    // Picture pixels (from the top left) of a reference rectangle.
    struct Box {
        int x0, y0, x1, y1;
    };
    Box box(const desktop::Picture& p, eng::ScreenRect r) const {
        const eng::UiLayout l = eng::UiLayout::fit(p.width, p.height);
        const eng::Vec2 a = l.referenceToScreen({r.x, r.y});
        const eng::Vec2 b = l.referenceToScreen({r.right(), r.top()});
        return {static_cast<int>(a.x) + 2, p.height - static_cast<int>(b.y) + 2,
                static_cast<int>(b.x) - 2, p.height - static_cast<int>(a.y) - 2};
    }
    // Mean brightness of the ship in an icon's picture (above its plate): of the pixels
    // brighter than the icon's dark background.
    float iconShip(const desktop::Picture& p, int icon) {
        const eng::ScreenRect cell =
            world.find("Canvas/HangarPanel/CharacterIcons/Icon" + std::to_string(icon))
                ->getComponent<eng::Button>()
                ->rect;
        const Box b = box(p, {cell.x, cell.y + 32, cell.width, cell.height - 32});
        const int half = std::min(b.x1 - b.x0, b.y1 - b.y0) / 2;
        return p.mean((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, half, 45).luma;
    }
};

TEST(DesktopShowcaseHangar, EachShipInEnglishAndFrench) {
    const char* out = std::getenv("RUVU_HANGAR_DIR");
    if (out == nullptr)
        GTEST_SKIP() << "runs inside DesktopHangar.EachShipIsDrawnInBothLanguages";
    HangarWindow w;
    std::string why;
    ASSERT_TRUE(w.open(why)) << why;
    w.world.store().setInt(keys::count, 4000);
    for (const auto& [language, code] : {std::pair{1, "en"}, std::pair{0, "fr"}}) {
        w.world.store().setInt(keys::language, language);
        eng::SceneManager& scenes = eng::scenes(w.world);
        scenes.loadNow(w.world, scenes.buildIndexOf("MainMenu"));
        w.frames(5);
        w.click("Canvas/SectionBar/HangarSection");
        float lit[5] = {}, dimmed[5] = {}; // each icon's ship, chosen and not
        for (int ship = 0; ship < 5; ++ship) {
            SCOPED_TRACE(std::string(code) + " ship " + std::to_string(ship));
            w.click("Canvas/HangarPanel/CharacterIcons/Icon" + std::to_string(ship));
            const desktop::Picture p =
                w.shoot(fs::path(out) /
                        ("hangar_" + std::string(code) + "_ship" + std::to_string(ship) + ".png"));
            ASSERT_FALSE(p.empty());
            const HangarWindow::Box big =
                w.box(p, w.world.find("Canvas/HangarPanel/CharacterImage")
                             ->getComponent<eng::Image>()
                             ->rect);
            EXPECT_GT(p.brightShare(big.x0, big.y0, big.x1, big.y1, 70), 0.03f)
                << "the chosen ship is in the picture";
            for (int icon = 0; icon < 5; ++icon)
                (icon == ship ? lit : dimmed)[icon] = w.iconShip(p, icon);
        }
        for (int icon = 0; icon < 5; ++icon)
            EXPECT_GT(lit[icon], dimmed[icon] * 1.4f) << "icon " << icon << " lit and dimmed";
        // A purchase: its notice over the hangar.
        w.click("Canvas/HangarPanel/AttackStrenght/Upgrade");
        w.shoot(fs::path(out) / ("hangar_" + std::string(code) + "_upgraded.png"));
        w.click("Canvas/NotificationPanel/NotificationOk");
        // The reset's question over the options.
        w.click("Canvas/SectionBar/OptionsSection");
        w.click("Canvas/OptionsPanel/ResetButton");
        w.shoot(fs::path(out) / ("reset_" + std::string(code) + "_question.png"));
        w.click("NoButton");
    }
}

} // namespace
