#pragma once
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"

// Hosts the music fades of the current scene, so they outlive whoever asked for them.
class audioFade : public eng::Component {
public:
    static inline bool isFading = false; // a fade-out is under way
    static audioFade* instance() { return instance_.get(); }

    // Start the fades on the scene's audioFade; nothing happens without one.
    static void FadeInCaller(eng::AudioSource* source, float FadeTime, float max);
    static void FadeOutCaller(eng::AudioSource* source, float FadeTime);

    eng::Routine FadeIn(eng::Ref<eng::AudioSource> source, float FadeTime, float max);
    eng::Routine FadeOut(eng::Ref<eng::AudioSource> source, float FadeTime);

    void awake() override;
    void onDestroy() override;

private:
    static inline eng::Ref<audioFade> instance_;
    int fadeOutsRunning_ = 0;
};
