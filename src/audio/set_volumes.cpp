/*
 * Passes a slider's linear gain to the mixer as decibels, and writes the value to the store once
 * the component is disabled. start() notes the value the slider opened with and onDisable()
 * compares against it, so the slider must hold its stored value before start() runs.
 */
#include "audio/set_volumes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/audio_mixer.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

eng::AudioMixer& SetVolumes::mixer() {
    if (m_AudioMixer == nullptr)
        m_AudioMixer = &world().system<eng::AudioMixer>();
    return *m_AudioMixer;
}

void SetVolumes::apply(std::string_view parameter, float sliderValue) {
    // Not a number (a damaged store): the mixer keeps what it has, never a full-volume NaN.
    if (std::isnan(sliderValue))
        return;
    float v = sliderValue;
    // The bounds are sorted because std::clamp is undefined when its low bound is above its high
    // one.
    if (const eng::Slider* slider = m_Slider.get())
        v = std::clamp(v, std::min(slider->minValue, slider->maxValue),
                       std::max(slider->minValue, slider->maxValue));
    // At or below 0 the gain is silence (minus infinity decibels).
    mixer().setFloat(parameter,
                     v > 0.0f ? 20.0f * std::log10(v) : -std::numeric_limits<float>::infinity());
}

void SetVolumes::SetMusicLevel(float sliderValue) {
    apply(eng::AudioMixer::musicParameter, sliderValue);
}

void SetVolumes::SetSoundLevel(float sliderValue) {
    apply(eng::AudioMixer::effectsParameter, sliderValue);
}

void SetVolumes::start() {
    if (const eng::Slider* slider = m_Slider.get())
        shown_ = slider->value();
}

void SetVolumes::onDisable() {
    const eng::Slider* slider = m_Slider.get();
    if (slider == nullptr)
        return;
    // NaN compares unequal to everything, so without its own test it would pass for a moved slider
    // and be stored.
    if (std::isnan(slider->value()) || slider->value() == shown_)
        return;
    // The object's name alone picks the key: any name but "MusicSlider" stores to the sound
    // volume.
    const bool music = slider->gameObject().name() == "MusicSlider";
    world().store().setFloat(music ? keys::optionVolume : keys::soundVolume, slider->value());
    shown_ = slider->value();
}
