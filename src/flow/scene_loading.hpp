#pragma once
#include <memory>
#include <string>

#include "platform/core/component.hpp"

namespace eng {
class SceneLoad;
class Slider;
class Text;
} // namespace eng

// Loads a scene by build number in the background behind a loading screen.
class LevelLoad : public eng::Component {
public:
    eng::Ref<eng::GameObject> loadingScreen;
    eng::Ref<eng::Slider> slider;
    eng::Ref<eng::Text> progressText;

    void LoadLevel(int sceneIndex) { startRoutine(LoadAsync(sceneIndex)); }
    void OnButtonClick() { startRoutine(LoadAsync(1)); }
    eng::Routine LoadAsync(int sceneIndex);

    // The shown fraction for a load progress p: p / 0.9 clamped, rounded to hundredths.
    static float displayedFraction(float progress);
    // Shows the progress p on a bar and a percentage text ("50%"); either may be missing.
    static void showProgress(float progress, eng::Slider* bar, eng::Text* text);
};

// In the start-up scene: loads the main menu as soon as the game starts.
class GameInitialization : public eng::Component {
public:
    int m_SceneIndex = 1;
    void start() override;
};

// The name of the scene the "Loader" scene loads next: the world's RunState keeps it, so it
// outlives every scene.
struct LoadingData {
    static std::string& m_LoadData(eng::World& world);
};

namespace run {
// A launch is under way: a control claimed one and its scene is still here, or a scene load
// is pending. No second launch may start then, from whatever section.
bool launchPending(eng::World& world);
// Claims the launch for `by` (null: a launch that loads at once); false, claiming nothing,
// while another is pending.
bool claimLaunch(eng::World& world, eng::Component* by);
} // namespace run

// The whole of the "Loader" scene: loads the scene named LoadingData::m_LoadData behind its
// screen, holding the switch back until the bar shows 100 %.
class LoadSceneScript : public eng::Component {
public:
    eng::Ref<eng::Slider> m_ProgressBar;
    eng::Ref<eng::Text> m_ProgressText;
    eng::Ref<eng::GameObject> m_Canvas; // carries a PanelFader

    void start() override;
    eng::Routine LoadSceneASync();
};
