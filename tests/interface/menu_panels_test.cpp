// The menu's panels: their half-second fade, the section switch and the selected button's look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_button_click.hpp"
#include "interface/menu_navigation.hpp"
#include "interface/panel_fader.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/ui/widgets.hpp"
#include "support/scene_fixture.hpp"

namespace {

// The two colours differ in every visible channel, so a normalColor equal to one of them shows
// which state the button is in.
const eng::Color kSelected{1.0f, 0.5f, 0.1f, 1.0f};
const eng::Color kDefault{0.2f, 0.2f, 0.4f, 1.0f};

// Three panels, "A" shown, each with a section button (all but the last with sparks), and the
// navigation object with its click sound.
class MenuPanels : public SceneFixture {
protected:
    // Panels, buttons and the navigation object are made in that order inside one build scope,
    // because the routine's lists take references to panels and buttons that must already exist.
    MenuPanels() {
        eng::World::BuildScope scope(world);
        for (const char* name : {"A", "B", "C"}) {
            eng::GameObject& panel = makeObject(name);
            panel.addComponent<eng::PanelAlpha>();
            panel.addComponent<PanelFader>();
            panel.setActive(std::string(name) == "A");
            panels.push_back(&panel);

            eng::GameObject& b = makeObject(std::string(name) + "Button");
            auto& button = b.addComponent<eng::Button>();
            button.colors.normalColor = kDefault;
            button.colors.selectedColor = kSelected;
            b.addComponent<ButtonSelected>();
            // "C" goes without sparks so the tests reach the path where a selected button has no
            // effect to play. Tests may dereference sparks(0) and sparks(1), but not sparks(2).
            if (std::string(name) != "C")
                makeObject("Sparks", &b).addComponent<eng::ParticleSystem>().playOnAwake = false;
            buttons.push_back(&b);
        }
        eng::GameObject& nav = makeObject("Navigation");
        source = &nav.addComponent<eng::AudioSource>();
        nav.addComponent<AudioButtonClick>().buttonPressed = {eng::AudioClip::silent("Click", 0.1)};
        routine = &nav.addComponent<OnClickRoutine>();
        // Entry i of both lists belongs to the same section, so panel and button are added in
        // step. The tests rely on 0, 1 and 2 meaning "A", "B" and "C".
        for (std::size_t i = 0; i < panels.size(); ++i) {
            routine->m_UICanvas.emplace_back(*panels[i]);
            routine->m_UIButton.emplace_back(*buttons[i]);
        }
        nav.addComponent<ActivateMenuButtonFX>();
    }

    float alpha(std::size_t i) const { return panels[i]->getComponent<eng::PanelAlpha>()->alpha; }
    bool selected(std::size_t i) const {
        return buttons[i]->getComponent<ButtonSelected>()->isSelected();
    }
    eng::Color colour(std::size_t i) const {
        return buttons[i]->getComponent<eng::Button>()->colors.normalColor;
    }
    eng::ParticleSystem* sparks(std::size_t i) const {
        return buttons[i]->getComponentInChildren<eng::ParticleSystem>();
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (eng::GameObject* p : panels)
            out.push_back(p->activeSelf());
        return out;
    }

    std::vector<eng::GameObject*> panels;
    std::vector<eng::GameObject*> buttons;
    OnClickRoutine* routine = nullptr;
    eng::AudioSource* source = nullptr;
};

TEST_F(MenuPanels, TheShownPanelsButtonIsSelectedBeforeAnyClick) {
    // The capture opens before the first frame because the message about missing sparks is logged
    // during that frame.
    eng::log::Capture log;
    stepFrames(1);
    EXPECT_TRUE(selected(0));
    EXPECT_EQ(colour(0), kSelected);
    EXPECT_TRUE(sparks(0)->isPlaying());
    EXPECT_FALSE(selected(1));
    EXPECT_EQ(colour(1), kDefault);
    EXPECT_FALSE(sparks(1)->isPlaying());
    // "C" has no sparks: said once, as a plain log line.
    EXPECT_TRUE(log.contains("Button selection VFX is null."));
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(MenuPanels, AClickShowsItsPanelHidesTheOthersAndPlaysTheClick) {
    stepFrames(1);
    // No frame is stepped after the click, so everything checked below must be in place by the
    // time ClickRoutine returns.
    routine->ClickRoutine("C");
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(selected(0));
    EXPECT_FALSE(sparks(0)->isPlaying());
    EXPECT_EQ(colour(0), kDefault);
    EXPECT_TRUE(selected(2));
    EXPECT_EQ(colour(2), kSelected) << "recoloured without sparks";
    EXPECT_EQ(alpha(2), 0.0f) << "the fade starts from transparent in the same frame";
    EXPECT_EQ(source->oneShots().size(), 1u);
}

TEST_F(MenuPanels, ClickingTheShownPanelHidesNothingAndPlaysTheClickAgain) {
    // Forty frames have to outlast the half-second fade. The assert confirms that alpha reached 1,
    // so the 0 after the click can only come from a new fade.
    stepFrames(40);
    ASSERT_EQ(alpha(0), 1.0f);
    routine->ClickRoutine("A");
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(alpha(0), 0.0f) << "one more fade-in";
    EXPECT_EQ(source->oneShots().size(), 1u);
}

TEST_F(MenuPanels, ANameOfNoPanelHidesThemAllInSilence) {
    stepFrames(1);
    routine->ClickRoutine("Nowhere");
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(source->oneShots().empty());
}

TEST_F(MenuPanels, AFadeInIsHalfWayAtAQuarterSecondAndWholeFromHalfASecond) {
    stepFrames(1);
    routine->ClickRoutine("B");
    // Alpha is the elapsed time over half a second: 0.25 / 0.5 = 0.5, then 0.5 / 0.5 = 1. The
    // extra second afterwards shows that it holds at 1.
    stepSeconds(0.25);
    EXPECT_NEAR(alpha(1), 0.5f, 1e-4f);
    stepSeconds(0.25);
    EXPECT_EQ(alpha(1), 1.0f);
    stepSeconds(1.0);
    EXPECT_EQ(alpha(1), 1.0f);

    // Starting a fade-out leaves alpha at 1 until a frame passes; a quarter second later it has
    // lost half.
    panels[1]->getComponent<PanelFader>()->FadeOut();
    EXPECT_EQ(alpha(1), 1.0f);
    stepSeconds(0.25);
    EXPECT_NEAR(alpha(1), 0.5f, 1e-4f);
}

TEST_F(MenuPanels, AFadeStartedWhileTimeStandsStillWaitsAtItsStart) {
    stepFrames(1);
    // Fades run on game time. At scale 0 the click still shows the panel and sets alpha to 0, but
    // a second of frames adds nothing until the scale is back at 1.
    world.setTimeScale(0.0f);
    routine->ClickRoutine("B");
    stepSeconds(1.0);
    EXPECT_EQ(alpha(1), 0.0f);
    world.setTimeScale(1.0f);
    stepSeconds(0.25);
    // The tolerance of 0.02 allows 0.01 s of fade, since the whole fade takes 0.5 s.
    EXPECT_NEAR(alpha(1), 0.5f, 0.02f);
}

TEST_F(MenuPanels, FadingInAnInactivePanelDoesNothing) {
    stepFrames(1);
    auto* group = panels[1]->getComponent<eng::PanelAlpha>();
    // 0.3 lies at neither end of a fade, so it would change if FadeIn ran now, or if the request
    // were kept and started once the panel is activated.
    group->alpha = 0.3f;
    panels[1]->getComponent<PanelFader>()->FadeIn();
    panels[1]->setActive(true);
    stepSeconds(1.0);
    EXPECT_EQ(group->alpha, 0.3f);
}

} // namespace
