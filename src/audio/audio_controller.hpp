#pragma once
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"

// The level's music controller; its audio source is the level music every part shares.
class audioController : public eng::Component {
public:
    static inline eng::Ref<eng::AudioSource> BGM;
    void start() override { BGM = getComponent<eng::AudioSource>(); }
};
