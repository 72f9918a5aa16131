/*
 * Assembles a loading screen from a title, a progress bar, a percentage and a hint box, and
 * returns pointers to the parts a loader has to drive. The hint texts start empty and are handed
 * to a GUIHints component with the game's hint set.
 */
#include "content/menu/loading_screen.hpp"

#include "content/menu/hints.hpp"
#include "interface/gui_hints.hpp"

namespace content::menu {

LoadingScreen buildLoadingScreen(Layer& canvas, bool shown) {
    Layer screen = canvas.panel("LoadingScreen", {}, shown);
    // Nothing on it is for a finger: the bar shows the load, it is not dragged.
    screen.object().getComponent<eng::PanelAlpha>()->blocksRaycasts = false;
    LoadingScreen out;
    // Plain pointers to objects in the world: the Layer is a local, but what it refers to stays.
    out.screen = &screen.object();
    screen.text("LoadingTitle", {90, 1150, 900, 120}, "loading.loading", 72);
    out.bar =
        &kit::slider(screen.world(), "ProgressBar", &screen.object(), {140, 1000, 800, 70}, 0.0f);
    out.percent = &screen.plain("ProgressText", {140, 890, 800, 90}, "0%", 56);

    screen.image("HintBackdrop", {60, 300, 960, 480}, {0.03f, 0.05f, 0.13f, 0.78f});
    eng::Text& header = screen.text("HintHeader", {100, 660, 880, 90}, "", 52);
    header.color = {1.0f, 0.78f, 0.3f, 1.0f};
    eng::Text& body = screen.text("HintBody", {100, 330, 880, 320}, "", 40);
    const HintSet& set = gameHints();
    auto& hints = screen.object().addComponent<GUIHints>();
    hints.hints = set.hints;
    // One zero per hint, so the archive has the same length as the hint list.
    hints.hintArchive.assign(set.hints.size(), 0);
    hints.englishPrefix = set.englishPrefix;
    hints.frenchPrefix = set.frenchPrefix;
    hints.hintHeader = header.gameObject();
    hints.hintBody = body.gameObject();
    return out;
}

} // namespace content::menu
