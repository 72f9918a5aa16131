#pragma once
#include <string_view>

#include "platform/core/component.hpp"

namespace eng {
class AudioMixer;
class Slider;
} // namespace eng

// Connects one volume slider of the options to the mixer and stores it when the panel closes.
class SetVolumes : public eng::Component {
public:
    eng::AudioMixer* m_AudioMixer = nullptr; // the world's mixer when left unset
    eng::Ref<eng::Slider> m_Slider;

    // The slider value is a linear gain: 1 is 0 dB, 0.1 is -20 dB. It is clamped to the
    // slider's range; NaN changes nothing.
    void SetMusicLevel(float sliderValue);
    void SetSoundLevel(float sliderValue);

    void start() override;
    void onDisable() override;

private:
    // The value the menu showed: left there, it is not written, so the store keeps what it
    // holds (even a row it could not read).
    float shown_ = 0.0f;

    eng::AudioMixer& mixer();
    void apply(std::string_view parameter, float sliderValue);
};
