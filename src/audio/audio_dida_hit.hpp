#pragma once
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"

// A list of clips in recycled storage: every enemy made carries one, so it must not cost the
// heap. It takes a plain list too.
struct RecycledClips : std::vector<eng::ClipRef, eng::Recycling<eng::ClipRef>> {
    using Base = std::vector<eng::ClipRef, eng::Recycling<eng::ClipRef>>;
    using Base::Base;
    using Base::operator=;
    RecycledClips& operator=(const std::vector<eng::ClipRef>& clips) {
        assign(clips.begin(), clips.end());
        return *this;
    }
};

// An enemy's hit sound: one clip of `hit` at random on the enemy's own audio source, so that
// repeated hits do not all sound the same.
class AudioDidaHit : public eng::Component {
public:
    eng::Ref<eng::AudioSource> audioSource;
    eng::ClipRef hitClip;                 // the clip last chosen
    RecycledClips hit = RecycledClips(3); // filled on the template

    // Also for the hit that destroys the enemy: the sound then ends with the enemy's removal.
    void DidaHit();

    void start() override;
};
