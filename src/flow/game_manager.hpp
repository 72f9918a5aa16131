#pragma once
#include "platform/core/component.hpp"

namespace eng {
class Slider;
class Text;
} // namespace eng

// The main menu's manager on "_GameManager": volume sliders from the store, the balance shown.
class GameManager : public eng::Component {
public:
    eng::Ref<eng::Text> ruvuruzavCount;
    eng::Ref<eng::Slider> m_MusicSlider;
    eng::Ref<eng::Slider> m_SoundSlider;

    // Re-reads the balance and shows it.
    void UpdateRuvuruzavCount();

    void awake() override;
    void start() override;

private:
    int _count = 0;
};
