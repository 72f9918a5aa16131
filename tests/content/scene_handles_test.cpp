// The handles the menu and level builders keep for the bots and the web page: each is the
// object a player sees at its place on the screen, and the menu's visualiser is wired to the
// music object and camera that live on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_visual.hpp"
#include "content/scene_handles.hpp"
#include "flow/singleton.hpp"
#include "flow_fixture.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/widgets.hpp"

namespace {

// Pairs a path with the handle that should point there. The handle may be null, which then fails
// the comparison and names the path.
struct Place {
    const char* path; // under the scene's "Canvas"
    const eng::GameObject* handle;
};

// Gives null for an unset button instead of following it, so a forgotten handle shows up as a
// failed check and not as a crash.
const eng::GameObject* objectOf(const eng::Ref<eng::Button>& button) {
    return button ? &button->gameObject() : nullptr;
}

// Checks every handle against the object at its path, and that none is missing.
void expectAtTheirPlaces(const eng::Component& handles, const std::vector<Place>& places) {
    // A path with no object ends the whole check, since there is nothing to compare with; a wrong
    // handle is noted and the rest are still looked at.
    for (const Place& p : places) {
        const eng::Transform* at = handles.transform().find(p.path);
        ASSERT_NE(at, nullptr) << p.path;
        // Compares addresses, so another object of the same name does not pass.
        EXPECT_EQ(p.handle, &at->gameObject()) << p.path;
    }
}

class SceneHandles : public FlowFixture {};

TEST_F(SceneHandles, TheMenuKeepsItsSectionsPanelsAndButtons) {
    load("MainMenu");
    frames(1);
    const auto* h = world.findObjectOfType<content::MenuHandles>();
    ASSERT_NE(h, nullptr);
    // The handles sit on the Canvas object itself, which is why the paths below start under it.
    EXPECT_EQ(h->gameObject().name(), "Canvas");
    expectAtTheirPlaces(
        *h, {
                {"SectionBar/PlaySection", objectOf(h->playSection)},
                {"SectionBar/HangarSection", objectOf(h->hangarSection)},
                {"SectionBar/RewardsSection", objectOf(h->rewardsSection)},
                {"HangarPanel", h->hangarPanel.get()},
                {"RewardsPanel", h->rewardsPanel.get()},
                {"NotificationPanel", h->notificationPanel.get()},
                {"NotificationPanel/NotificationOk", objectOf(h->notificationOk)},
                {"RewardsPanel/DailyRewardButton", objectOf(h->dailyRewardButton)},
                {"HangarPanel/ThrusterSpeed/Upgrade", objectOf(h->upgradeThruster)},
                {"HangarPanel/AttackSpeed/Upgrade", objectOf(h->upgradeAttackSpeed)},
                {"HangarPanel/AttackStrenght/Upgrade", objectOf(h->upgradeAttackStrength)},
                {"HangarPanel/ShipStructure/Upgrade", objectOf(h->upgradeHull)},
                {"JukeboxPanel/AudioVisualiser/AudioVisualLeft/LineRendererL/AudioVisualLeftBar0",
                 h->visualiserBar.get()},
                {"TurnHint/TurnHintText", h->turnHintText.get()},
            });
    EXPECT_FALSE(content::shown(h->notificationPanel)) << "closed until a message";
}

TEST_F(SceneHandles, ALevelKeepsItsPanelsAndTheButtonsABotTaps) {
    load("Level01");
    frames(1);
    const auto* h = world.findObjectOfType<content::LevelHandles>();
    ASSERT_NE(h, nullptr);
    // Each scene has its own kind of handles, so finding one kind and not the other tells which
    // scene is loaded.
    EXPECT_EQ(world.findObjectOfType<content::MenuHandles>(), nullptr);
    expectAtTheirPlaces(*h, {
                                {"ReadyPanel", h->readyPanel.get()},
                                {"ReadyPanel/ReadyButton", objectOf(h->goButton)},
                                {"PausePanel", h->pausePanel.get()},
                                {"ConfirmPanel", h->confirmPanel.get()},
                                {"EndPanel", h->endPanel.get()},
                                {"EndPanel/EndMenuButton", objectOf(h->endMenuButton)},
                                {"TurnHint/TurnHintText", h->turnHintText.get()},
                            });
    EXPECT_TRUE(content::shown(h->readyPanel));
    EXPECT_FALSE(content::shown(h->endPanel));
    // Back in the menu, the level's handles went with its scene.
    const eng::Ref<eng::GameObject> ready = h->readyPanel;
    // The reference is copied out beforehand because h dies with the level and must not be read
    // after this load. A Ref turns false once its object is gone, so it can still be asked.
    load("MainMenu");
    EXPECT_FALSE(ready);
    EXPECT_EQ(world.findObjectOfType<content::LevelHandles>(), nullptr);
}

TEST_F(SceneHandles, EveryMenuVisitsVisualiserPlaysTheMusicObjectThatLivesOn) {
    // The second visit is the one that matters: the menu is built again while the music object
    // from the first is still there, and the new visualiser has to find that one.
    for (int visit = 0; visit < 2; ++visit) {
        load("MainMenu");
        frames(1);
        // Looked up again on each visit, so the comparison below is with the object that is
        // current after this load.
        const Singleton* music = Singleton::instance(world);
        ASSERT_NE(music, nullptr);
        // Under the jukebox's panel, closed while the menu opens on the Play section.
        const auto* h = world.findObjectOfType<content::MenuHandles>();
        ASSERT_NE(h, nullptr);
        // Searched from the Canvas transform, which reaches into a closed panel, so the jukebox
        // need not be opened first.
        const eng::Transform* root = h->transform().find("JukeboxPanel/AudioVisualiser");
        ASSERT_NE(root, nullptr);
        const auto* visual = root->gameObject().getComponent<AudioVisual>();
        ASSERT_NE(visual, nullptr);
        EXPECT_EQ(visual->aController.get(), &music->gameObject()) << "visit " << visit;
        // Being persistent is what keeps the music object through a scene load; without it the
        // visualiser of the next visit would have nothing to follow.
        EXPECT_TRUE(world.isPersistent(music->gameObject()));
        const auto* placing = root->gameObject().getComponent<AudioScreenPosition>();
        ASSERT_NE(placing, nullptr);
        // The bars are placed through a camera, so it has to be the one the menu is seen with.
        EXPECT_EQ(placing->mCamera.get(), world.find("MenuCamera")->getComponent<eng::Camera>());
    }
}

} // namespace
