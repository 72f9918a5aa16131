#pragma once
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"

// The menu clicks, on "_TransportManager" (and the menu's navigation object). Clicks are
// one-shots, so quick presses overlap instead of cutting each other off. The object always
// has an audio source: one is added when missing.
class AudioButtonClick : public eng::Component {
public:
    eng::Ref<eng::AudioSource> audioSource;
    std::vector<eng::ClipRef> buttonPressed; // by index; set in the scene

    // Index 0: a menu section switched; 1: a ship attribute upgraded; 3: a level loading.
    // An index without a clip plays nothing.
    void ButtonPressedAudio(int index);

    void awake() override;
    void start() override;
};
