#pragma once
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"

// The ship's hit sound: one clip of `playerHits` at random on the ship's own audio source.
class AudioPlayerHit : public eng::Component {
public:
    eng::Ref<eng::AudioSource> audioSource;
    eng::ClipRef audioClip; // the clip last chosen
    std::vector<eng::ClipRef> playerHits = std::vector<eng::ClipRef>(2);

    void PlayerHit();

    void start() override;
};
