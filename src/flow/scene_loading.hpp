#pragma once
#include "platform/core/component.hpp"

namespace eng {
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
};

// In the start-up scene: loads the main menu as soon as the game starts.
class GameInitialization : public eng::Component {
public:
    int m_SceneIndex = 1;
    void start() override;
};
