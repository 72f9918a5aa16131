/*
 * Changes a source's volume a little per frame, in routines run by the scene's audioFade, which
 * awake registers in RunState. A fade-out raises the shared isFading flag, and a fade-in waits for
 * it to drop before it touches its source. Both hold the source by Ref and test it again after a
 * wait, since it may be gone by then.
 */
#include "audio/audio_fade.hpp"

#include "platform/core/world.hpp"
#include "run/run_state.hpp"

audioFade* audioFade::instance(eng::World& world) {
    return dynamic_cast<audioFade*>(runState(world).fadeHost.get());
}

void audioFade::awake() {
    runState(world()).fadeHost = this;
}

void audioFade::onDestroy() {
    // A fade-out cut off by the end of its scene must not hold every later fade-in back.
    if (fadeOutsRunning_ > 0)
        runState(world()).isFading = false;
}

void audioFade::FadeInCaller(eng::AudioSource* source, float FadeTime, float max) {
    if (source == nullptr)
        return;
    if (audioFade* host = instance(source->world()))
        host->startRoutine(host->FadeIn(source, FadeTime, max));
}

void audioFade::FadeOutCaller(eng::AudioSource* source, float FadeTime) {
    if (source == nullptr)
        return;
    if (audioFade* host = instance(source->world()))
        host->startRoutine(host->FadeOut(source, FadeTime));
}

eng::Routine audioFade::FadeIn(eng::Ref<eng::AudioSource> source, float FadeTime, float max) {
    while (runState(world()).isFading)
        co_await eng::waitSeconds(0.5);
    if (!source)
        co_return;
    source->volume = 0.0f;
    source->play();
    while (source && source->volume < max) {
        // A full unit of volume takes FadeTime: with 0.5 s, a 0.1 s frame adds 0.2.
        source->volume += world().time().deltaTime / FadeTime;
        co_await eng::nextFrame();
    }
    runState(world()).isFading = false;
    if (source)
        source->volume = max;
}

eng::Routine audioFade::FadeOut(eng::Ref<eng::AudioSource> source, float FadeTime) {
    if (!source)
        co_return;
    runState(world()).isFading = true;
    ++fadeOutsRunning_;
    // Kept so the fall is even over FadeTime and the stopped source gets its old volume back.
    const float start = source->volume;
    while (source && source->volume > 0.0f) {
        source->volume -= start * world().time().deltaTime / FadeTime;
        co_await eng::nextFrame();
    }
    if (source) {
        source->stop();
        source->volume = start;
    }
    --fadeOutsRunning_;
    runState(world()).isFading = false;
}
