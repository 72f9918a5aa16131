#pragma once
#include <cstdint>
#include <span>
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
    // Plays `oneShot` once over whatever the source plays; one-shots overlap each other.
    void playOneShot(ClipRef oneShot, float volumeScale = 1.0f);

    bool isPlaying() const { return playing_; }
    long long timeSamples() const { return position_; }
    void setTimeSamples(long long samples);
    double time() const;
    // The sample rate of the clip on the source (0 without one).
    int frequency() const { return clip ? clip->frequency : 0; }
    // Changes whenever the position jumps (play, stop, seek, unpause), so a renderer that
    // runs ahead of the clock knows when to follow it.
    std::uint32_t playbackSerial() const { return serial_; }

    // Magnitudes of the sound the source plays just before its position, as heard at the
    // output rate: Blackman window, out.size() bins from 0 to half the output rate. out.size()
    // must be a power of two from 64 to 8192; otherwise, or when nothing plays, all zeros.
    void getSpectrumData(std::span<float> out, int channel = 0) const;

    struct OneShot {
        ClipRef clip;
        float volumeScale = 1.0f;
        long long position = 0;
        std::uint64_t id = 0;  // unique for the program's life
        double fraction = 0.0; // sub-sample carry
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
    std::uint32_t serial_ = 0;
    std::vector<OneShot> oneShots_;
};

// Moves every playing source on by the frame's real time.
class AudioClock : public System {
public:
    void beginFrame(World& world) override;
    void add(AudioSource* s);
    void remove(AudioSource* s);
    // The active, enabled sources, in the order they were enabled.
    const std::vector<AudioSource*>& sources() const { return sources_; }

    // The rate sound is heard at: the device's once one is open, else a usual device rate.
    int outputSampleRate() const { return outputRate_; }
    void setOutputSampleRate(int rate) { outputRate_ = rate > 0 ? rate : outputRate_; }

private:
    std::vector<AudioSource*> sources_;
    int outputRate_ = 48000;
};

} // namespace eng
