// The interface as collected for drawing and touches: from the widgets signed in, in the
// order of the scene's roots and depth first below each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/ui/ui_tree.hpp"
#include "platform/ui/widgets.hpp"

namespace {

std::vector<std::string> names(eng::World& world) {
    std::vector<std::string> out;
    std::vector<eng::UiElement> ui;
    eng::collectUi(world, ui);
    for (const eng::UiElement& e : ui)
        out.push_back(e.widget->gameObject().name());
    return out;
}

TEST(UiTree, WidgetsComeInRootOrderThenDepthFirstWhateverOrderTheySignedIn) {
    eng::World world;
    eng::GameObject& hud = world.createObject("hud");
    eng::GameObject& menu = world.createObject("menu");
    world.createObject("stone"); // no widget below: not part of the interface
    eng::GameObject& panel = world.createObject("panel", &hud.transform());
    eng::GameObject& label = world.createObject("label", &panel.transform());
    // Signed in backwards: the menu's first, the hud's deepest before its parent's.
    menu.addComponent<eng::Button>();
    label.addComponent<eng::Text>();
    panel.setActive(false);
    hud.addComponent<eng::Image>();
    panel.addComponent<eng::Image>();
    EXPECT_EQ(names(world), (std::vector<std::string>{"hud", "menu"}));
    panel.setActive(true);
    EXPECT_EQ(names(world), (std::vector<std::string>{"hud", "panel", "label", "menu"}));
    // Moved under another root, a widget follows that root's place.
    label.transform().setParent(&menu.transform(), false);
    EXPECT_EQ(names(world), (std::vector<std::string>{"hud", "panel", "menu", "label"}));
    world.destroy(menu);
    world.step(1.0 / 60);
    EXPECT_EQ(names(world), (std::vector<std::string>{"hud", "panel"}));
}

TEST(UiTree, AWidgetThatHidesBelowLeavesOutWhatCameBeforeIt) {
    eng::World world;
    world.createObject("menu").addComponent<eng::Button>();
    eng::GameObject& film = world.createObject("film");
    auto& cover = film.addComponent<eng::Image>();
    cover.hidesBelow = true;
    world.createObject("countdown", &film.transform()).addComponent<eng::Text>();
    EXPECT_EQ(names(world), (std::vector<std::string>{"film", "countdown"}));
    film.setActive(false);
    EXPECT_EQ(names(world), (std::vector<std::string>{"menu"})) << "back when the film goes";
}

} // namespace
