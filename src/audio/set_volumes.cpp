#include "audio/set_volumes.hpp"

#include <cmath>

#include "flow/store_keys.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"

eng::AudioMixer& SetVolumes::mixer() {
    if (m_AudioMixer == nullptr)
        m_AudioMixer = &world().system<eng::AudioMixer>();
    return *m_AudioMixer;
}

void SetVolumes::SetMusicLevel(float sliderValue) {
    mixer().setFloat(eng::AudioMixer::musicParameter, 20.0f * std::log10(sliderValue));
}

void SetVolumes::SetSoundLevel(float sliderValue) {
    mixer().setFloat(eng::AudioMixer::effectsParameter, 20.0f * std::log10(sliderValue));
}

void SetVolumes::onDisable() {
    const eng::Slider* slider = m_Slider.get();
    if (slider == nullptr)
        return;
    const bool music = slider->gameObject().name() == "MusicSlider";
    world().store().setFloat(music ? keys::optionVolume : keys::soundVolume, slider->value());
}
