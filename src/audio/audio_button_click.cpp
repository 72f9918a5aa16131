/*
 * Plays a menu click by index as a one-shot, on a source that awake adds in the effects group when
 * the object has none.
 */
#include "audio/audio_button_click.hpp"

#include "platform/audio/audio_mixer.hpp"

void AudioButtonClick::awake() {
    if (getComponent<eng::AudioSource>() == nullptr)
        gameObject().addComponent<eng::AudioSource>().outputGroup = eng::AudioMixer::effectsGroup;
}

void AudioButtonClick::start() {
    audioSource = getComponent<eng::AudioSource>();
}

void AudioButtonClick::ButtonPressedAudio(int index) {
    // Menu code presses buttons in the frame the menu is built, before start.
    if (!audioSource)
        audioSource = getComponent<eng::AudioSource>();
    eng::AudioSource* source = audioSource.get();
    // With four clips, indexes 0 to 3 play; -1, 4 or a missing source is ignored.
    if (source == nullptr || index < 0 || static_cast<std::size_t>(index) >= buttonPressed.size())
        return;
    source->playOneShot(buttonPressed[static_cast<std::size_t>(index)]);
}
