/*
 * Plays a random pick-up clip; CollectSound finds the audio source itself when called before start
 * has run.
 */
#include "audio/audio_score_collect.hpp"

#include "audio/random_clip.hpp"

void AudioScoreCollect::start() {
    audioSource = getComponent<eng::AudioSource>();
}

void AudioScoreCollect::CollectSound() {
    if (!audioSource)
        audioSource = getComponent<eng::AudioSource>();
    playRandomClip(world(), audioSource.get(), collectClips, playClip);
}
