#pragma once
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"

// The Ruvuruzav pick-up sound on the level's score object: one clip of `collectClips` at
// random on that object's audio source.
class AudioScoreCollect : public eng::Component {
public:
    eng::Ref<eng::AudioSource> audioSource;
    eng::ClipRef playClip; // the clip last chosen
    std::vector<eng::ClipRef> collectClips = std::vector<eng::ClipRef>(3);

    void CollectSound();

    void start() override;
};
