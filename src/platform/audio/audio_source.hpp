#pragma once
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/system.hpp"

namespace eng {

// Plays a clip. Its position advances with real frame time, so music goes on at time scale 0.
class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    std::string outputGroup; // the mixer group ("Music", "Effects"), empty for the master

    void play(); // from the start
    void stop();
    void pause() { playing_ = false; }
    void unPause();
    void playOneShot(ClipRef oneShot, float volumeScale = 1.0f);

    bool isPlaying() const { return playing_; }
    long long timeSamples() const { return position_; }
    void setTimeSamples(long long samples);
    double time() const;

    struct OneShot {
        ClipRef clip;
        float volumeScale = 1.0f;
        long long position = 0;
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    // Moves the play position on by `seconds` of playback (the audio clock does this).
    void advance(double seconds);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool playing_ = false;
    long long position_ = 0;
    double fraction_ = 0.0; // sub-sample carry so long runs do not drift
    std::vector<OneShot> oneShots_;
};

// Moves every playing source on by the frame's real time.
class AudioClock : public System {
public:
    void beginFrame(World& world) override;
    void add(AudioSource* s);
    void remove(AudioSource* s);

private:
    std::vector<AudioSource*> sources_;
};

} // namespace eng
