#pragma once
#include <cstddef>
#include <deque>
#include <vector>

#include "dsp/buffer.hpp"
#include "dsp/effects.hpp"

namespace synth {

// Instrument buses summed into one stereo mix, with shared delay and reverb sends and a
// sidechain duck keyed by the kick.
class Mixer {
public:
    struct Send {
        float gain = 1.0f;
        float reverb = 0.0f;
        float delay = 0.0f;
        bool ducked = false;
    };
    Mixer(std::size_t frames, Reverb::Settings reverb, double delaySeconds, double delayFeedback);

    // A new, silent bus; the reference stays valid for the mixer's life.
    Stereo& bus(Send send);
    // Frames where kicks strike, for the duck.
    void duckOn(const std::vector<long>& kicks, float depth, double releaseSeconds);

    Stereo mixdown(float reverbGain = 1.0f, float delayGain = 1.0f);
    std::size_t frames() const { return frames_; }

private:
    std::size_t frames_;
    Reverb::Settings reverb_;
    double delaySeconds_;
    double delayFeedback_;
    std::deque<std::pair<Stereo, Send>> buses_;
    std::vector<long> kicks_;
    float depth_ = 0.0f;
    double duckRelease_ = 0.2;
};

} // namespace synth
