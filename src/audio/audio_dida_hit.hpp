#pragma once
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"

// An enemy's hit sound: one clip of `hit` at random on the enemy's own audio source, so that
// repeated hits do not all sound the same.
class AudioDidaHit : public eng::Component {
public:
    eng::Ref<eng::AudioSource> audioSource;
    eng::ClipRef hitClip;                                         // the clip last chosen
    std::vector<eng::ClipRef> hit = std::vector<eng::ClipRef>(3); // filled on the template

    // Also for the hit that destroys the enemy: the sound then ends with the enemy's removal.
    void DidaHit();

    void start() override;
};
