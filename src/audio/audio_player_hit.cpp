/*
 * Plays a random hit clip, looking up the audio source itself when hit before start has run.
 */
#include "audio/audio_player_hit.hpp"

#include "audio/random_clip.hpp"

void AudioPlayerHit::start() {
    audioSource = getComponent<eng::AudioSource>();
}

void AudioPlayerHit::PlayerHit() {
    if (!audioSource)
        audioSource = getComponent<eng::AudioSource>();
    playRandomClip(world(), audioSource.get(), playerHits, audioClip);
}
