/*
 * Fades an audio source in or out as a routine on the scene's audioFade object. The static callers
 * find that object through instance_, set in awake. A fade-in waits while isFading says a fade-out
 * is running.
 */
#include "audio/audio_fade.hpp"

#include "platform/core/world.hpp"

void audioFade::awake() {
    instance_ = this;
}

void audioFade::onDestroy() {
    // A fade-out cut off by the end of its scene must not hold every later fade-in back.
    if (fadeOutsRunning_ > 0)
        isFading = false;
}

void audioFade::FadeInCaller(eng::AudioSource* source, float FadeTime, float max) {
    if (audioFade* host = instance())
        host->startRoutine(host->FadeIn(source, FadeTime, max));
}

void audioFade::FadeOutCaller(eng::AudioSource* source, float FadeTime) {
    if (audioFade* host = instance())
        host->startRoutine(host->FadeOut(source, FadeTime));
}

eng::Routine audioFade::FadeIn(eng::Ref<eng::AudioSource> source, float FadeTime, float max) {
    while (isFading)
        co_await eng::waitSeconds(0.5);
    if (!source)
        co_return;
    source->volume = 0.0f;
    source->play();
    while (source && source->volume < max) {
        source->volume += world().time().deltaTime / FadeTime;
        co_await eng::nextFrame();
    }
    isFading = false;
    if (source)
        source->volume = max;
}

eng::Routine audioFade::FadeOut(eng::Ref<eng::AudioSource> source, float FadeTime) {
    if (!source)
        co_return;
    isFading = true;
    ++fadeOutsRunning_;
    const float start = source->volume;
    while (source && source->volume > 0.0f) {
        // The step scales with the starting volume, so the fade lasts FadeTime: from 0.4 over 2
        // seconds, a 0.1 second frame takes off 0.02.
        source->volume -= start * world().time().deltaTime / FadeTime;
        co_await eng::nextFrame();
    }
    // Stopped before the volume returns, so the old level is not heard again.
    if (source) {
        source->stop();
        source->volume = start;
    }
    --fadeOutsRunning_;
    isFading = false;
}
