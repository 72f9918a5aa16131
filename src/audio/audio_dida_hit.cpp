#include "audio/audio_dida_hit.hpp"

#include "audio/random_clip.hpp"

void AudioDidaHit::start() {
    audioSource = getComponent<eng::AudioSource>();
}

void AudioDidaHit::DidaHit() {
    // An enemy hit in the frame it was spawned has not started yet; it still sounds.
    if (!audioSource)
        audioSource = getComponent<eng::AudioSource>();
    playRandomClip(world(), audioSource.get(), hit, hitClip);
}
