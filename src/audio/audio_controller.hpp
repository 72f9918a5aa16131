#pragma once
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"

class VictoryTrack;

// The level's music controller on "AudioManager". Its audio source is the level music every
// part shares (the world's RunState BGM), and the clock of the wave schedule.
class audioController : public eng::Component {
public:
    eng::Ref<VictoryTrack> v_Song; // the levelEnd of "Level End"
    eng::ClipRef mainMusic;
    eng::ClipRef bossMusic;
    eng::Ref<eng::AudioSource> soundAudio;

    // Switches the music to `music` from its start with a short fade-in; a clip of the same
    // name as the one playing is left alone.
    void ChangeBGM(eng::ClipRef music);

    void start() override;
};
