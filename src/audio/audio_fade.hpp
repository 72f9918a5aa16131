#pragma once
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"

// Hosts the music fades of the current scene, so they outlive whoever asked for them.
// Its flag isFading (a fade-out is under way) and the host itself are kept in the world's
// RunState.
class audioFade : public eng::Component {
public:
    static audioFade* instance(eng::World& world);

    // Start the fades on the source's world's audioFade; nothing happens without one (or
    // without a source).
    static void FadeInCaller(eng::AudioSource* source, float FadeTime, float max);
    static void FadeOutCaller(eng::AudioSource* source, float FadeTime);

    eng::Routine FadeIn(eng::Ref<eng::AudioSource> source, float FadeTime, float max);
    eng::Routine FadeOut(eng::Ref<eng::AudioSource> source, float FadeTime);

    void awake() override;
    void onDestroy() override;

private:
    int fadeOutsRunning_ = 0;
};
